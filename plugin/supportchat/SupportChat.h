#pragma once

// The customer-service chat plug-in's exports, loaded at run time from the program folder
// ("libSupportChat.so" on Linux, "SupportChat.dll" on Windows, exported by their plain names).
// All strings are zero-terminated narrow strings: UTF-8, or GBK where the
// caller has GBK bytes (the title "咨询-"); null counts as empty. No call blocks its caller for
// longer than a few seconds, whatever the chat service does. Load it with RTLD_NOW | RTLD_LOCAL:
// names as short as "init" must not stand in for other symbols of the process.

// The calling conventions of the exports and callbacks, fixed for 32-bit Windows callers: "init",
// "setacc" and "setlnk" the C one, "ongetlok" (and "onstate") and the callbacks the standard
// Windows one. Other systems have one convention.
#if defined(_WIN32)
#define SUPPORTCHAT_CDECL __cdecl
#define SUPPORTCHAT_STDCALL __stdcall
#else
#define SUPPORTCHAT_CDECL
#define SUPPORTCHAT_STDCALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Called with the chat page's address (UTF-8) when an agent has written; on a thread of the
// plug-in.
typedef void (SUPPORTCHAT_STDCALL *SupportChatNotify)(const char* link);

// Registers the player with the chat service at `host` (an origin or a host name; empty means
// the built-in one; VELMOOR_PORTAL replaces it). Fields in the order 1, 4, 2, 5, 3, 6 of the
// user record; `source` is "cs". Returns 1 when the service knows the player.
typedef int (SUPPORTCHAT_CDECL *SupportChatInitFn)(const char* host, const char* account, const char* group, const char* field1,
                                 const char* field4, const char* field2, const char* field5, const char* field3,
                                 const char* field6, const char* source);

// Sets the callback (null stops notifications) and starts watching the service for agent
// messages to the registered player.
typedef void (SUPPORTCHAT_STDCALL *SupportChatOnGetLinkFn)(SupportChatNotify callback);

// The account step: asks for a consultation titled `title` for user `field1`. Returns 1 when a
// link may be asked for.
typedef int (SUPPORTCHAT_CDECL *SupportChatSetAccountFn)(const char* account, const char* group, const char* title,
                                       const char* field1);

// The chat page's address for the player named `field0`, or "" when there is none. The text
// belongs to the plug-in and stays valid until the same thread calls again; never null.
typedef const char* (SUPPORTCHAT_CDECL *SupportChatSetLinkFn)(const char* account, const char* group, const char* field0,
                                            const char* title, const char* field1);

// What "onstate" reports about the chat service, as the plug-in's calls and its watcher meet it.
enum {
    SUPPORTCHAT_UNREACHABLE = 0,   // the service stopped answering (no connection, no answer in time)
    SUPPORTCHAT_ANSWERING = 1,     // the service answers again
    SUPPORTCHAT_REREGISTERED = 2,  // the service had forgotten the player (a restart) and the watcher
                                   // registered them anew: the chat page's address has changed
};

// Called with one of the states above when it changes; on the thread that met the change (the
// plug-in's own, or a caller's inside "init", "setacc" or "setlnk").
typedef void (SUPPORTCHAT_STDCALL *SupportChatStateNotify)(int state);

// Optional export "onstate" (plug-ins before it lack it): sets the state callback, null stops it.
// Until the first change the service counts as answering.
typedef void (SUPPORTCHAT_STDCALL *SupportChatOnStateFn)(SupportChatStateNotify callback);

#ifdef __cplusplus
}
#endif
