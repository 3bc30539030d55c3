// A stand-in for a compile tool or the game. It records its command line, its arguments, its working
// folder and the title of its console in "<own name>.log" beside itself, in UTF-8; run as hlbsp it also
// makes the ".bsp" of the map it is given, in the working folder. Where "<own name>.fails" lies beside
// it, it fails as a tool does, with status 1, after recording. Where "<own name>.refuses" beside it names
// a switch it is given, it answers as the tools do: `Unknown option "-x"`, its usage, status 1.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <shellapi.h>

static HANDLE logFile;

static void put(const wchar_t* label, const wchar_t* text)
{
    char bytes[8192];
    DWORD written;
    wchar_t line[4096];
    _snwprintf(line, 4096, L"%ls: %ls\n", label, text);
    line[4095] = 0;
    int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, bytes, sizeof bytes, nullptr, nullptr);
    if (size > 1)
        WriteFile(logFile, bytes, (DWORD)(size - 1), &written, nullptr);
}

int main(void)
{
    wchar_t self[4096], folder[4096], logName[4200];
    GetModuleFileNameW(nullptr, self, 4096);
    GetCurrentDirectoryW(4096, folder);
    wchar_t* name = wcsrchr(self, L'\\') + 1;
    wchar_t* dot = wcsrchr(name, L'.');
    if (dot)
        *dot = 0;
    name[-1] = 0; // self is now the own folder
    _snwprintf(logName, 4200, L"%ls\\%ls.log", self, name);
    logFile = CreateFileW(logName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (logFile == INVALID_HANDLE_VALUE)
        return 2;

    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    put(L"line", GetCommandLineW());
    put(L"folder", folder);
    wchar_t title[1024] = L"";
    GetConsoleTitleW(title, 1024);
    put(L"title", title);
    for (int i = 1; i < count; ++i)
        put(L"arg", arguments[i]);
    CloseHandle(logFile);

    wchar_t refusesName[4200];
    _snwprintf(refusesName, 4200, L"%ls\\%ls.refuses", self, name);
    HANDLE refuses = CreateFileW(refusesName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (refuses != INVALID_HANDLE_VALUE) {
        char word[256] = "";
        DWORD got = 0;
        ReadFile(refuses, word, sizeof word - 1, &got, nullptr);
        CloseHandle(refuses);
        word[got] = 0;
        wchar_t refused[256];
        MultiByteToWideChar(CP_UTF8, 0, word, -1, refused, 256);
        for (int i = 1; i < count; ++i) {
            if (_wcsicmp(arguments[i], refused) == 0) {
                printf("Unknown option \"%s\"\n%ls v3.4 stand-in\n    mapfile : The mapfile to compile\n",
                       word, name);
                return 1;
            }
        }
    }

    wchar_t failMark[4200];
    _snwprintf(failMark, 4200, L"%ls\\%ls.fails", self, name);
    if (GetFileAttributesW(failMark) != INVALID_FILE_ATTRIBUTES)
        return 1;

    wchar_t bsp[4096] = L"";
    if (count > 1)
        wcsncpy(bsp, arguments[count - 1], 4090);
    bsp[4090] = 0;
    wchar_t* extension = wcsrchr(bsp, L'.');
    if (_wcsicmp(name, L"hlbsp") == 0 && extension && _wcsicmp(extension, L".map") == 0) {
        *extension = 0; // without a map, as when it is asked for its switches, it makes nothing
        wcscat(bsp, L".bsp");
        HANDLE out =
            CreateFileW(bsp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written;
        WriteFile(out, "bsp", 3, &written, nullptr);
        CloseHandle(out);
    }
    return 0;
}
