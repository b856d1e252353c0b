# Every target links project_options, so the warnings and sanitizers apply everywhere.
add_library(project_options INTERFACE)
# Beyond -Wall -Wextra: a name hiding another, a conversion that can change a value, a C cast that
# says nothing of what it converts, a polymorphic class deleted through a base without a virtual
# destructor, and an override that hides the base's other overloads. g++ leaves changes of sign
# out of -Wconversion in C++; -Wsign-conversion adds them, as a negative index or count turned
# into a size changes its value as much as a narrowing does. Qt, GoogleTest, Google Benchmark, ICU
# and curl come in as system headers, which the compiler does not warn about.
target_compile_options(project_options INTERFACE -Wall -Wextra -Werror
    -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
    -Woverloaded-virtual)
if(ATTRIBUTE_EDITOR_SANITIZE)
    target_compile_options(project_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
