#include "shell/FileTypes.h"

namespace FileTypes {

std::shared_ptr<platform::FileType> pAnyFile;
std::vector<std::shared_ptr<platform::FileType>> pAllFileTypes;

void _Initialize()
{
    pAnyFile = std::make_shared<platform::FileType>();
    pAnyFile->Name = "Any File";
    pAnyFile->Extensions = "*";
    pAnyFile->MacType = "????";
    pAnyFile->MacCreator = "????";
    pAnyFile->Imported = true;
    pAllFileTypes.push_back(pAnyFile);
    // The first conversion to text registers the type with the platform.
    AnyFile()->toText();
}

std::shared_ptr<platform::FileType> AnyFile()
{
    return pAnyFile;
}

std::string All()
{
    return "Any File";
}

} // namespace FileTypes
