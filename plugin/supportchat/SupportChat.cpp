// The exports of the chat plug-in. They convert the caller's narrow strings and hand over
// to CSupportChat, each inside an export scope; nothing here keeps state.
#include "SupportChat.h"

#include "CSupportChat.h"
#include "util/ChatText.h"

#include <string>

// Windows exports the names SupportChat.def lists; elsewhere every other symbol stays hidden.
#if defined(_WIN32)
#define SUPPORTCHAT_EXPORT extern "C"
#else
#define SUPPORTCHAT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

using velmoor::chat::CSupportChat;
using velmoor::chat::NarrowToUtf8;

SUPPORTCHAT_EXPORT int SUPPORTCHAT_CDECL init(const char* host, const char* account, const char* group, const char* field1,
                            const char* field4, const char* field2, const char* field5, const char* field3,
                            const char* field6, const char* source)
{
    const CSupportChat::ExportScope scope;
    if (!scope.Usable())
        return 0;
    CSupportChat::InitArgs args;
    args.host = NarrowToUtf8(host);
    args.account = NarrowToUtf8(account);
    args.group = NarrowToUtf8(group);
    args.field1 = NarrowToUtf8(field1);
    args.field2 = NarrowToUtf8(field2);
    args.field3 = NarrowToUtf8(field3);
    args.field4 = NarrowToUtf8(field4);
    args.field5 = NarrowToUtf8(field5);
    args.field6 = NarrowToUtf8(field6);
    args.source = NarrowToUtf8(source);
    return CSupportChat::Instance().Init(args) ? 1 : 0;
}

SUPPORTCHAT_EXPORT void SUPPORTCHAT_STDCALL ongetlok(SupportChatNotify callback)
{
    const CSupportChat::ExportScope scope;
    if (scope.Usable())
        CSupportChat::Instance().SetCallback(callback);
}

SUPPORTCHAT_EXPORT void SUPPORTCHAT_STDCALL onstate(SupportChatStateNotify callback)
{
    const CSupportChat::ExportScope scope;
    if (scope.Usable())
        CSupportChat::Instance().SetStateCallback(callback);
}

SUPPORTCHAT_EXPORT int SUPPORTCHAT_CDECL setacc(const char* account, const char* group, const char* title, const char* field1)
{
    const CSupportChat::ExportScope scope;
    if (!scope.Usable())
        return 0;
    return CSupportChat::Instance().SetAccount(NarrowToUtf8(account), NarrowToUtf8(group), NarrowToUtf8(title),
                                               NarrowToUtf8(field1))
               ? 1
               : 0;
}

SUPPORTCHAT_EXPORT const char* SUPPORTCHAT_CDECL setlnk(const char* account, const char* group, const char* field0, const char* title,
                                      const char* field1)
{
    // One buffer per calling thread: the game window asks from its UI thread and from a worker,
    // and each copies the text at once.
    thread_local std::string link;
    const CSupportChat::ExportScope scope;
    if (!scope.Usable()) {
        link.clear();
        return link.c_str();
    }
    link = CSupportChat::Instance().SetLink(NarrowToUtf8(account), NarrowToUtf8(group), NarrowToUtf8(field0),
                                            NarrowToUtf8(title), NarrowToUtf8(field1));
    return link.c_str();
}
