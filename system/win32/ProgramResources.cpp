// The program's resources from the program file's resource section (res/ writes them there).
#include "system/ProgramResources.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace velmoor {

namespace {

// An icon group is the icon file's directory with a resource number in place of each image's
// file offset: a 6-byte header ending in the count, then 14-byte entries. <windows.h> declares
// no structure for it.
constexpr std::size_t kGroupCountOffset = 4;
constexpr std::size_t kGroupHeaderSize = 6;
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::size_t kEntryImageIdOffset = 12;

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A numbered resource type of <windows.h> (narrow there unless UNICODE is defined) as the wide
// functions take it: the number is the pointer's value either way.
template <typename Name>
const wchar_t* WideNumberedType(Name type)
{
    return MAKEINTRESOURCEW(reinterpret_cast<ULONG_PTR>(type));
}

std::span<const unsigned char> ResourceBytes(int id, const wchar_t* type)
{
    const HMODULE program = ::GetModuleHandleW(nullptr);
    const HRSRC found = ::FindResourceW(program, MAKEINTRESOURCEW(id), type);
    if (found == nullptr)
        return {};
    // A loaded resource is a view of the mapped program file: nothing to free.
    const HGLOBAL loaded = ::LoadResource(program, found);
    const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    const DWORD size = ::SizeofResource(program, found);
    if (bytes == nullptr || size == 0)
        return {};
    return {static_cast<const unsigned char*>(bytes), size};
}

std::uint16_t ReadWord(std::span<const unsigned char> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

bool IsPng(std::span<const unsigned char> bytes)
{
    return bytes.size() > sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// The largest PNG image of icon group `id`: callers draw the icon from its PNG.
std::span<const unsigned char> IconPng(int id)
{
    const auto group = ResourceBytes(id, WideNumberedType(RT_GROUP_ICON));
    if (group.size() < kGroupHeaderSize)
        return {};
    const std::size_t count = std::min<std::size_t>(ReadWord(group, kGroupCountOffset),
                                                    (group.size() - kGroupHeaderSize) / kGroupEntrySize);
    std::span<const unsigned char> best;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kGroupHeaderSize + i * kGroupEntrySize;
        const auto image = ResourceBytes(ReadWord(group, entry + kEntryImageIdOffset), WideNumberedType(RT_ICON));
        if (IsPng(image) && image.size() > best.size())
            best = image;
    }
    return best;
}

}  // namespace

std::span<const unsigned char> FindProgramResource(int id, std::string_view type)
{
    if (type == "ICON")
        return IconPng(id);
    // The resource compiler stores the word HTML as the system's own type.
    if (type == "HTML")
        return ResourceBytes(id, WideNumberedType(RT_HTML));
    // The program's own types are plain ASCII words.
    const std::wstring wideType(type.begin(), type.end());
    return ResourceBytes(id, wideType.c_str());
}

}  // namespace velmoor
