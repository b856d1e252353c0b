"""Starts the built application for a real-window test and ends it: each test script runs its
scenarios on it through run(), which reports the first failure and never leaves it running."""

import os
import subprocess
import sys

import screen_reader as reader
from screen_reader import Failure, choose

APPLICATION = "attribute-editor"


def start(executable, *arguments, **environment):
    """The application started with the arguments, in UTC, and the variables given added to the
    environment."""
    return subprocess.Popen([executable, *arguments],
                            env=dict(os.environ, TZ="UTC", **environment))


def quit_from_the_file_menu(app, process):
    choose(app, "File", "Quit")
    try:
        status = process.wait(timeout=reader.TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure(f"still running {reader.TIMEOUT:.0f} s after File > Quit")
    if status != 0:
        raise Failure(f"exit status {status} after File > Quit")


def failed(failure):
    """Reports the failure; the exit status of a failed test."""
    print(f"FAIL: {failure}", file=sys.stderr)
    return 1


def run(process, scenarios, make_session=lambda app: app):
    """Runs each scenario, in order, on one session made from the application as the
    accessibility bus shows it, then quits the application from its File menu. Returns the exit
    status for the test: 1 at the first failure, after which the application is killed."""
    try:
        app = reader.application(APPLICATION)
        session = make_session(app)
        for scenario in scenarios:
            scenario(session)
            print(f"ok: {scenario.__name__}")
        quit_from_the_file_menu(app, process)
    except Failure as failure:
        status = failed(failure)
        ended = process.poll()
        if ended is not None:
            print(f"FAIL: the application had ended with status {ended}", file=sys.stderr)
        return status
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    return 0
