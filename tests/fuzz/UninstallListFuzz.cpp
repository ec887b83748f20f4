// The uninstall list file: any file content loads without fault, a failed load leaves no items,
// and a loaded list saved and loaded again gives the same items.
#include <string>

#include "FuzzInput.h"
#include "app/CUninstallList.h"

using namespace velmoor;
using namespace velmoor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::string path = (ScratchFolder() / "Unist.xml").string();
    const std::string copy = (ScratchFolder() / "Unist-again.xml").string();
    WriteBytes(path, content);

    CUninstallList list;
    list.Add("left over from before", 1);
    if (!list.Load(path)) {
        Check(list.Items().empty(), "a failed load leaves no items");
        return 0;
    }
    for (const auto& item : list.Items())
        Check(!item.text.empty(), "loaded items have text");

    Check(list.Save(copy), "a loaded list saves");
    CUninstallList again;
    Check(again.Load(copy), "a saved list loads");
    Check(again.Items().size() == list.Items().size(), "a saved list keeps its items");
    for (std::size_t i = 0; i < list.Items().size(); ++i) {
        Check(again.Items()[i].text == list.Items()[i].text, "an item keeps its text");
        Check(again.Items()[i].type == list.Items()[i].type, "an item keeps its type");
    }
    return 0;
}
