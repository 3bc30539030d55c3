// A stand-in for a compile tool or the game, copied under the name of the program it stands for.
//
// Plain, it records its command line, its arguments, its working folder and the title of its console in
// "<own name>.log" beside itself, in UTF-8; run as hlbsp it also makes the ".bsp" of the map it is given,
// in the working folder. Where "<own name>.fails" lies beside it, it fails as a tool does, with status 1,
// after recording. Where "<own name>.refuses" beside it names a switch it is given, it answers as the
// tools do: `Unknown option "-x"`, its usage, status 1.
//
// With a set-up appended to its own file (see ToolStandIn in testsupport.h, which writes it), it acts as
// the real Windows builds of the tools do: a usage, "Unknown option", the work files each tool leaves the
// next, "<map>.log" and "<map>.err", and the faults it is told to show. The set-up is UTF-8 lines "key
// text", followed by its size as 8 decimal digits and the word "VBCSTAND", so that it is read from the
// end of the file.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <shellapi.h>
#include <string>
#include <vector>

namespace {

HANDLE logFile;

void put(const wchar_t* label, const wchar_t* text)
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

std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

std::wstring wide(const std::string& bytes)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.c_str(), -1, nullptr, 0);
    std::wstring text(size_t(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.c_str(), -1, text.data(), size);
    text.resize(text.size() - 1);
    return text;
}

std::string readFile(const std::wstring& path)
{
    std::string bytes;
    if (FILE* in = _wfopen(path.c_str(), L"rb")) {
        char buffer[65536];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, in)) > 0;)
            bytes.append(buffer, got);
        fclose(in);
    }
    return bytes;
}

void writeFile(const std::wstring& path, const std::string& bytes, const wchar_t* mode)
{
    if (FILE* out = _wfopen(path.c_str(), mode)) {
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
    }
}

bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool same(const std::wstring& a, const wchar_t* b)
{
    return _wcsicmp(a.c_str(), b) == 0;
}

void print(const std::string& text)
{
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

// The set-up appended to this program's own file, as (key, text) pairs; none where nothing is appended.
std::vector<std::pair<std::string, std::string>> setUpOf(const std::wstring& self)
{
    std::vector<std::pair<std::string, std::string>> entries;
    const std::string file = readFile(self);
    if (file.size() < 16 || file.compare(file.size() - 8, 8, "VBCSTAND") != 0)
        return entries;
    const size_t size = size_t(std::strtoul(file.substr(file.size() - 16, 8).c_str(), nullptr, 10));
    if (size > file.size() - 16)
        return entries;
    const std::string text = file.substr(file.size() - 16 - size, size);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        const size_t blank = line.find(' ');
        entries.emplace_back(line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1));
        at = end + 1;
    }
    return entries;
}

// A compile tool as its Windows build behaves, told by its set-up.
class Tool
{
public:
    Tool(std::wstring name, const std::vector<std::pair<std::string, std::string>>& setUp,
         std::vector<std::wstring> arguments)
        : m_name(std::move(name)), m_arguments(std::move(arguments))
    {
        for (const auto& [key, text] : setUp) {
            if (key == "usage")
                m_usage += text + "\n";
            else if (key == "refuse")
                m_refused.push_back(wide(text));
            else if (key == "record")
                m_record = wide(text);
            else if (key == "say" || key == "fail" || key == "pointfile" || key == "exit" || key == "crash")
                m_fault.emplace_back(key, text);
            else
                m_flags.push_back(key + (text.empty() ? "" : " " + text));
        }
    }

    int run()
    {
        if (!m_record.empty())
            writeFile(m_record, recordLine(), L"ab");
        if (has("hangs") || (has("hangs on " + utf8(argument(0))) && !m_arguments.empty()))
            Sleep(120000);
        // The tools open the console for their own output first, and say so where there is none.
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console == INVALID_HANDLE_VALUE)
            print("Warning: Can not open 'CONOUT$'\r\n");
        else
            CloseHandle(console);
        if (has("no usage")) {
            print("Segmentation fault\r\n");
            return 139;
        }
        if (m_arguments.empty()) {
            print(m_usage);
            std::string lines;
            for (int i = 0; i < 32768; ++i)
                lines += "y\n";
            while (has("floods"))
                print(lines);
            if (has("waits"))
                Sleep(120000);
            return 1;
        }
        std::wstring map;
        for (const std::wstring& a : m_arguments) {
            for (const std::wstring& refused : m_refused) {
                if (a == refused) {
                    print("Unknown option \"" + utf8(a) + "\"\r\n" + m_usage);
                    return 1;
                }
            }
            map = a;
        }
        if (map.size() < 4 || !same(map.substr(map.size() - 4), L".map")) {
            print("No mapfile specified\r\n" + m_usage);
            return 1;
        }
        m_base = map.substr(0, map.size() - 4);
        if (const int status = workFiles())
            return status;
        for (const auto& [step, text] : m_fault) {
            if (step == "say")
                say(text);
            else if (step == "fail")
                fail(text);
            else if (step == "pointfile")
                writeFile(m_base + L".pts", text + "\n", L"wb");
            else if (step == "exit")
                return std::atoi(text.c_str());
            else if (step == "crash")
                TerminateProcess(GetCurrentProcess(), 0xC0000005);
        }
        if (!same(m_name, L"hlcsg"))
            writeFile(m_base + L".bsp", utf8(m_name) + ";", L"ab");
        return 0;
    }

private:
    bool has(const std::string& flag) const
    {
        for (const std::string& f : m_flags) {
            if (f == flag)
                return true;
        }
        return false;
    }
    std::wstring argument(size_t i) const { return i < m_arguments.size() ? m_arguments[i] : L""; }

    // Its own name, each argument in brackets and, where asked, the folder it ran in, with "/".
    std::string recordLine() const
    {
        std::wstring line = m_name;
        for (const std::wstring& a : m_arguments)
            line += L" [" + a + L"]";
        if (has("records folder")) {
            wchar_t folder[4096];
            GetCurrentDirectoryW(4096, folder);
            for (wchar_t* c = folder; *c; ++c)
                *c = *c == L'\\' ? L'/' : *c;
            line += std::wstring(L" in ") + folder;
        }
        std::string bytes = utf8(line) + "\n";
        if (has("checks empty folder") && !m_arguments.empty()) {
            WIN32_FIND_DATAW entry;
            const HANDLE search = FindFirstFileW(L"*", &entry);
            bool empty = true;
            for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &entry))
                empty = empty && (same(entry.cFileName, L".") || same(entry.cFileName, L".."));
            if (search != INVALID_HANDLE_VALUE)
                FindClose(search);
            if (!empty)
                bytes += "not empty\n";
        }
        return bytes;
    }

    void say(const std::string& line)
    {
        print(line + "\r\n");
        writeFile(m_base + L".log", line + "\n", L"ab");
    }
    void fail(const std::string& line)
    {
        say(line);
        writeFile(m_base + L".err", utf8(m_name) + ": " + line + "\n", L"ab");
    }

    // What each tool leaves the next one, and what it needs of the one before; a status where it fails.
    int workFiles()
    {
        const std::string base = utf8(m_base);
        if (same(m_name, L"hlcsg")) {
            DeleteFileW((m_base + L".err").c_str());
            writeFile(m_base + L".log", "hlcsg v3.4 test build\n", L"wb");
            bool onlyEnts = false;
            for (const std::wstring& a : m_arguments)
                onlyEnts = onlyEnts || a == L"-onlyents";
            if (!onlyEnts) {
                writeFile(m_base + L".p0", "", L"wb");
            } else if (!exists(m_base + L".bsp")) {
                fail("Error: Error opening " + base + ".bsp: No such file or directory");
                return 1;
            } else {
                writeFile(m_base + L".bsp", "ents;", L"ab");
            }
        } else if (same(m_name, L"hlbsp")) {
            if (!exists(m_base + L".p0")) {
                fail("Error: Can't open " + base + ".p0");
                return 1;
            }
            DeleteFileW((m_base + L".p0").c_str());
            DeleteFileW((m_base + L".bsp").c_str());
            writeFile(m_base + L".prt", "", L"wb");
        } else if (exists(m_base + L".err")) {
            say(">> There was a problem compiling the map.");
            say(">> Check the file " + base + ".log for the cause.");
            return 1;
        }
        if (same(m_name, L"hlvis") && !exists(m_base + L".prt")) {
            fail("Error: Portal file '" + base + ".prt' does not exist, cannot vis the map");
            return 1;
        }
        return 0;
    }

    std::wstring m_name;
    std::vector<std::wstring> m_arguments;
    std::string m_usage;
    std::vector<std::wstring> m_refused;
    std::wstring m_record;
    std::vector<std::string> m_flags;
    std::vector<std::pair<std::string, std::string>> m_fault;
    std::wstring m_base;
};

} // namespace

int main(void)
{
    wchar_t self[4096], folder[4096], logName[4200];
    GetModuleFileNameW(nullptr, self, 4096);
    GetCurrentDirectoryW(4096, folder);
    const std::wstring selfPath = self;
    wchar_t* name = wcsrchr(self, L'\\') + 1;
    wchar_t* dot = wcsrchr(name, L'.');
    if (dot)
        *dot = 0;

    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const auto setUp = setUpOf(selfPath);
    if (!setUp.empty())
        return Tool(name, setUp, std::vector<std::wstring>(arguments + 1, arguments + count)).run();

    name[-1] = 0; // self is now the own folder
    _snwprintf(logName, 4200, L"%ls\\%ls.log", self, name);
    logFile = CreateFileW(logName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (logFile == INVALID_HANDLE_VALUE)
        return 2;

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
