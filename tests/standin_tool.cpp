// A stand-in for a compile tool, the game, wine or any program the tests start, copied under the name of
// the program it stands for. The same source builds for Linux and for Windows; what differs between them
// is the handful of functions in the first block.
//
// Plain, it records its command line, its arguments, its working folder and the title of its console in
// "<own name>.log" beside itself, in UTF-8; run as hlbsp it also makes the ".bsp" of the map it is given,
// in the working folder. Where "<own name>.fails" lies beside it, it fails as a tool does, with status 1,
// after recording. Where "<own name>.refuses" beside it names a switch it is given, it answers as the
// tools do: `Unknown option "-x"`, its usage, status 1.
//
// With a set-up appended to its own file (see ToolStandIn in testsupport.h, which writes it), it acts as
// the real builds of the tools do: a usage, "Unknown option", the work files each tool leaves the next,
// "<map>.log" and "<map>.err", the faults and floods it is told to show, and a child that runs on after
// it as a program that detaches does. The set-up is UTF-8 lines
// "key text", followed by its size as 8 decimal digits and the word "VBCSTAND", so that it is read from
// the end of the file. A file that is nothing but "MZ" and a set-up is a Windows tool for the stand-in
// wine, which reads it as Wine loads a program and acts it in its own process.
#ifdef _WIN32
#include <windows.h>

#include <process.h>
#include <shellapi.h>
#else
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Long enough for a test that gives up on it to have done so.
constexpr int kHangMilliseconds = 60000;

// The argument a copy of the stand-in is started with on Windows to run on alone (see "detaches").
constexpr const char* kRunsOnAlone = "--vbc-runs-on-alone";

void sleepFor(int milliseconds);

// What a child that runs on alone does: it waits, and ends without a word.
[[noreturn]] void runOnAlone()
{
    sleepFor(kHangMilliseconds);
    std::_Exit(0);
}

// What a Windows build or the system it runs on does its own way.
#ifdef _WIN32
constexpr const char* kLineEnd = "\r\n";

std::string utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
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

constexpr bool kWindowsBuild = true;

std::string ownPath()
{
    wchar_t self[4096];
    GetModuleFileNameW(nullptr, self, 4096);
    return utf8(self);
}

// The system names the program it starts in full, "hlcsg.exe" for "hlcsg".
std::string startedAs(char**)
{
    const std::string self = ownPath();
    return self.substr(self.find_last_of('\\') + 1);
}

Args arguments(int, char**)
{
    int count = 0;
    wchar_t** given = CommandLineToArgvW(GetCommandLineW(), &count);
    Args args;
    for (int i = 1; i < count; ++i)
        args.push_back(utf8(given[i]));
    return args;
}

std::string commandLine(char**)
{
    return utf8(GetCommandLineW());
}

std::string currentFolder()
{
    wchar_t folder[4096];
    GetCurrentDirectoryW(4096, folder);
    return utf8(folder);
}

std::string consoleTitle()
{
    wchar_t title[1024] = L"";
    GetConsoleTitleW(title, 1024);
    return utf8(title);
}

FILE* openFile(const std::string& path, const char* mode)
{
    return _wfopen(wide(path).c_str(), wide(mode).c_str());
}

bool exists(const std::string& path)
{
    return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void removeFile(const std::string& path)
{
    DeleteFileW(wide(path).c_str());
}

bool sameName(const std::string& a, const std::string& b)
{
    return _wcsicmp(wide(a).c_str(), wide(b).c_str()) == 0;
}

bool currentFolderEmpty()
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(L"*", &entry);
    bool empty = true;
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &entry))
        empty = empty && (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    return empty;
}

bool print(const std::string& text)
{
    DWORD written = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), DWORD(text.size()), &written, nullptr) &&
           written == text.size();
}

void sleepFor(int milliseconds)
{
    Sleep(DWORD(milliseconds));
}

// The tools open the console for their own output first, and say so where there is none.
bool outputIsConsole()
{
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(console);
    return true;
}

// A Windows program that crashes ends with the exception's code, whatever the kind.
[[noreturn]] void crash(const std::string&)
{
    TerminateProcess(GetCurrentProcess(), 0xC0000005);
    ExitProcess(0xC0000005);
}

// A copy of itself, started on its own: see kRunsOnAlone.
long startRunningOnAlone()
{
    std::wstring line = L"\"" + wide(ownPath()) + L"\" " + wide(kRunsOnAlone);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                        &start, &started))
        return 0;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return long(started.dwProcessId);
}

int runProgram(const Args& args)
{
    std::vector<std::wstring> wideArgs;
    for (const std::string& a : args)
        wideArgs.push_back(wide(a));
    std::vector<const wchar_t*> argv;
    for (const std::wstring& a : wideArgs)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const intptr_t status = _wspawnv(_P_WAIT, argv[0], argv.data());
    return status < 0 ? 126 : int(status);
}
#else
constexpr const char* kLineEnd = "\n";

constexpr bool kWindowsBuild = false;

// Not argv[0]: a program found on PATH is started by its bare name.
std::string ownPath()
{
    char self[4096];
    const ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
    return std::string(self, size_t(size > 0 ? size : 0));
}

// The name it was started by, as a shell script's $0: a copy is not a link to its original.
std::string startedAs(char** argv)
{
    const char* slash = std::strrchr(argv[0], '/');
    return slash ? slash + 1 : argv[0];
}

Args arguments(int argc, char** argv)
{
    return Args(argv + 1, argv + argc);
}

std::string commandLine(char** argv)
{
    std::string line = argv[0];
    for (char** a = argv + 1; *a; ++a) {
        line += ' ';
        line += *a;
    }
    return line;
}

std::string currentFolder()
{
    char folder[4096] = "";
    return getcwd(folder, sizeof folder) ? folder : "";
}

// A terminal has no title that a program can read back.
std::string consoleTitle()
{
    return {};
}

FILE* openFile(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

void removeFile(const std::string& path)
{
    unlink(path.c_str());
}

bool sameName(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool currentFolderEmpty()
{
    DIR* folder = opendir(".");
    bool empty = true;
    for (dirent* entry = folder ? readdir(folder) : nullptr; entry; entry = readdir(folder))
        empty = empty && (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0);
    if (folder)
        closedir(folder);
    return empty;
}

bool print(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const ssize_t written = write(STDOUT_FILENO, text.data() + at, text.size() - at);
        if (written <= 0)
            return false;
        at += size_t(written);
    }
    return true;
}

void sleepFor(int milliseconds)
{
    usleep(useconds_t(milliseconds) * 1000);
}

// Wine gives a Windows program a console only where its output is a terminal.
bool outputIsConsole()
{
    return isatty(STDOUT_FILENO) != 0;
}

// By the signal itself, with the default action, so that a sanitizer's handler does not turn it into an
// exit status.
[[noreturn]] void crash(const std::string& kind)
{
    const int signal = kind == "KILL" ? SIGKILL : kind == "ABRT" ? SIGABRT : SIGSEGV;
    std::signal(signal, SIG_DFL);
    kill(getpid(), signal);
    _exit(128 + signal);
}

// A child that lets go of its parent's output and runs on after it, as a program that detaches does.
long startRunningOnAlone()
{
    const pid_t child = fork();
    if (child != 0)
        return child > 0 ? long(child) : 0;
    const int nothing = open("/dev/null", O_RDWR);
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(nothing, stream);
    runOnAlone();
}

int runProgram(const Args& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::fprintf(stderr, "wine: could not load %s: %s\n", args[0].c_str(), std::strerror(errno));
    return 126;
}
#endif

// The behaviours, the same on both systems.

std::string readFile(const std::string& path)
{
    std::string bytes;
    if (FILE* in = openFile(path, "rb")) {
        char buffer[65536];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            bytes.append(buffer, got);
        std::fclose(in);
    }
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes, const char* mode)
{
    if (FILE* out = openFile(path, mode)) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

// The last part of a path, by either separator.
std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withoutExe(const std::string& name)
{
    return name.size() > 4 && sameName(name.substr(name.size() - 4), ".exe") ? name.substr(0, name.size() - 4)
                                                                             : name;
}

using SetUp = std::vector<std::pair<std::string, std::string>>;

// The set-up appended to a program's file, as (key, text) pairs; none where nothing is appended.
SetUp setUpOf(const std::string& path)
{
    SetUp entries;
    const std::string file = readFile(path);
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

// "\n" and "\\" in a set-up's text, which holds no line end of its own.
std::string unescaped(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            plain += text[i] == 'n' ? '\n' : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Output without measure: `unit` again and again, `bytes` in all, or without end where that is 0.
struct Flood
{
    std::string when; // "start", "usage" (after it, started without arguments), "arguments"
    unsigned long long bytes = 0;
    std::string unit;

    void run() const
    {
        std::string block;
        while (block.size() < 65536)
            block += unit;
        for (unsigned long long left = bytes; bytes == 0 || left > 0;) {
            const size_t size = bytes == 0 || left > block.size() ? block.size() : size_t(left);
            if (!print(block.substr(0, size)))
                return; // its reader has gone
            left -= bytes == 0 ? 0 : size;
        }
    }
};

// A program as its set-up tells: a compile tool, a program that only records its start, or wine.
class StandIn
{
public:
    // `windowsBuild`: it acts a Windows build of a tool, which warns where it has no console.
    StandIn(std::string fileName, const SetUp& setUp, Args arguments, bool windowsBuild)
        : m_fileName(std::move(fileName)), m_name(withoutExe(m_fileName)), m_arguments(std::move(arguments)),
          m_windowsBuild(windowsBuild)
    {
        for (const auto& [key, text] : setUp) {
            if (key == "usage")
                m_usage += text + "\n";
            else if (key == "refuse")
                m_refused.push_back(text);
            else if (key == "record")
                m_record = text;
            else if (key == "detaches")
                m_detaches = text;
            else if (key == "flood")
                m_floods.push_back(floodOf(text));
            else if (key == "say" || key == "log" || key == "fail" || key == "pointfile" || key == "exit" ||
                     key == "crash" || key == "gate")
                m_steps.emplace_back(key, text);
            else
                m_flags.push_back(key + (text.empty() ? "" : " " + text));
        }
    }

    int run()
    {
        if (!m_record.empty())
            writeFile(m_record, recordLine(), "ab");
        if (!m_detaches.empty())
            writeFile(m_detaches, std::to_string(startRunningOnAlone()) + "\n", "ab");
        if (has("hangs") || (!m_arguments.empty() && has("hangs on " + m_arguments[0])))
            sleepFor(kHangMilliseconds);
        for (const std::string& flag : m_flags) {
            if (flag.rfind("ends ", 0) == 0)
                return std::atoi(flag.c_str() + 5);
        }
        if (has("runs the rest"))
            return runTheRest();
        if (m_windowsBuild && !outputIsConsole())
            print(std::string("Warning: Can not open 'CONOUT$'") + kLineEnd);
        flood("start");
        if (has("no usage")) {
            print(std::string("Segmentation fault") + kLineEnd);
            return 139;
        }
        if (m_arguments.empty()) {
            print(m_usage);
            flood("usage");
            if (has("waits"))
                sleepFor(kHangMilliseconds);
            for (int line = 0; has("trickles") && line < kHangMilliseconds / 200; ++line) {
                sleepFor(200);
                print("    -slow               : prints on slowly\n");
            }
            return 1;
        }
        flood("arguments");
        std::string map;
        for (const std::string& a : m_arguments) {
            for (const std::string& refused : m_refused) {
                if (a == refused) {
                    print("Unknown option \"" + a + "\"" + kLineEnd + m_usage);
                    return 1;
                }
            }
            map = a;
        }
        if (map.size() < 4 || !sameName(map.substr(map.size() - 4), ".map")) {
            print("No mapfile specified" + std::string(kLineEnd) + m_usage);
            return 1;
        }
        m_base = map.substr(0, map.size() - 4);
        // A queue of maps: one of them fails or hangs, the others compile.
        const std::string mapName = fileNameOf(m_base);
        if (has("hangs with map " + mapName))
            sleepFor(kHangMilliseconds);
        if (const int status = workFiles())
            return status;
        const bool stepsApply = !hasStarting("steps only with map ") || has("steps only with map " + mapName);
        for (const auto& [step, text] : stepsApply ? m_steps : decltype(m_steps){}) {
            if (step == "say")
                say(text);
            else if (step == "log")
                writeFile(m_base + ".log", text + "\n", "ab");
            else if (step == "fail")
                fail(text);
            else if (step == "pointfile")
                writeFile(m_base + ".pts", text + "\n", "wb");
            else if (step == "exit")
                return std::atoi(text.c_str());
            else if (step == "crash")
                crash(text);
            else if (step == "gate")
                waitForLine(text);
        }
        if (!sameName(m_name, "hlcsg"))
            writeFile(m_base + ".bsp", m_name + ";", "ab");
        return 0;
    }

private:
    static Flood floodOf(const std::string& text)
    {
        Flood flood;
        const size_t blank = text.find(' ');
        const size_t second = text.find(' ', blank + 1);
        flood.when = text.substr(0, blank);
        flood.bytes = std::strtoull(text.substr(blank + 1, second - blank - 1).c_str(), nullptr, 10);
        flood.unit = unescaped(text.substr(second + 1));
        return flood;
    }

    bool hasStarting(const std::string& start) const
    {
        for (const std::string& f : m_flags) {
            if (f.rfind(start, 0) == 0)
                return true;
        }
        return false;
    }

    bool has(const std::string& flag) const
    {
        for (const std::string& f : m_flags) {
            if (f == flag)
                return true;
        }
        return false;
    }

    void flood(const std::string& when) const
    {
        for (const Flood& f : m_floods) {
            if (f.when == when)
                f.run();
        }
    }

    // Its own file name, each argument in brackets and, where asked, the folder it ran in, with "/".
    std::string recordLine() const
    {
        std::string line = m_fileName;
        for (const std::string& a : m_arguments)
            line += " [" + a + "]";
        if (has("records folder")) {
            std::string folder = currentFolder();
            for (char& c : folder)
                c = c == '\\' ? '/' : c;
            line += " in " + folder;
        }
        line += "\n";
        if (has("checks empty folder") && !m_arguments.empty() && !currentFolderEmpty())
            line += "not empty\n";
        return line;
    }

    // As Wine: the program it is given, with the arguments after it. A stand-in tool's file is read as
    // Wine would load it and acted here; anything else is started.
    int runTheRest()
    {
        if (m_arguments.empty()) {
            print("Usage: wine PROGRAM [ARGUMENTS...]\n");
            return 1;
        }
        const SetUp loaded = setUpOf(m_arguments[0]);
        if (loaded.empty())
            return runProgram(m_arguments);
        return StandIn(fileNameOf(m_arguments[0]), loaded, Args(m_arguments.begin() + 1, m_arguments.end()),
                       true)
            .run();
    }

    // Reads a line of `path`, which waits where it is a pipe that nothing has written to yet.
    static void waitForLine(const std::string& path)
    {
        if (FILE* in = openFile(path, "rb")) {
            for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
            }
            std::fclose(in);
        }
    }

    void say(const std::string& line)
    {
        print(line + kLineEnd);
        writeFile(m_base + ".log", line + "\n", "ab");
    }
    void fail(const std::string& line)
    {
        say(line);
        writeFile(m_base + ".err", m_name + ": " + line + "\n", "ab");
    }

    // What each tool leaves the next one, and what it needs of the one before; a status where it fails.
    int workFiles()
    {
        if (sameName(m_name, "hlcsg")) {
            removeFile(m_base + ".err");
            writeFile(m_base + ".log", "hlcsg v3.4 test build\n", "wb");
            bool onlyEnts = false;
            for (const std::string& a : m_arguments)
                onlyEnts = onlyEnts || a == "-onlyents";
            if (!onlyEnts) {
                writeFile(m_base + ".p0", "", "wb");
            } else if (!exists(m_base + ".bsp")) {
                fail("Error: Error opening " + m_base + ".bsp: No such file or directory");
                return 1;
            } else {
                writeFile(m_base + ".bsp", "ents;", "ab");
            }
        } else if (sameName(m_name, "hlbsp")) {
            if (!exists(m_base + ".p0")) {
                fail("Error: Can't open " + m_base + ".p0");
                return 1;
            }
            removeFile(m_base + ".p0");
            removeFile(m_base + ".bsp");
            writeFile(m_base + ".prt", "", "wb");
        } else if ((sameName(m_name, "hlvis") || sameName(m_name, "hlrad")) && exists(m_base + ".err")) {
            say(">> There was a problem compiling the map.");
            say(">> Check the file " + m_base + ".log for the cause.");
            return 1;
        }
        if (sameName(m_name, "hlvis") && !exists(m_base + ".prt")) {
            fail("Error: Portal file '" + m_base + ".prt' does not exist, cannot vis the map");
            return 1;
        }
        return 0;
    }

    std::string m_fileName; // as it was started: "hlcsg.exe", or a native build's "hlcsg"
    std::string m_name;     // the program it stands for: "hlcsg"
    Args m_arguments;
    bool m_windowsBuild;
    std::string m_usage;
    Args m_refused;
    std::string m_record;
    std::string m_detaches; // where it records the child it starts, which runs on after it
    Args m_flags;
    std::vector<Flood> m_floods;
    std::vector<std::pair<std::string, std::string>> m_steps;
    std::string m_base;
};

// Without a set-up: records its start beside itself, and fails or refuses where files there say so.
int plain(const std::string& self, char** argv, const Args& args)
{
    const std::string folder = self.substr(0, self.size() - fileNameOf(self).size());
    const std::string name = withoutExe(fileNameOf(self));
    std::string log =
        "line: " + commandLine(argv) + "\nfolder: " + currentFolder() + "\ntitle: " + consoleTitle() + "\n";
    for (const std::string& a : args)
        log += "arg: " + a + "\n";
    writeFile(folder + name + ".log", log, "wb");

    if (exists(folder + name + ".refuses")) {
        const std::string refused = readFile(folder + name + ".refuses").substr(0, 255);
        for (const std::string& a : args) {
            if (sameName(a, refused)) {
                print("Unknown option \"" + refused + "\"" + kLineEnd + name + " v3.4 stand-in" + kLineEnd +
                      "    mapfile : The mapfile to compile" + kLineEnd);
                return 1;
            }
        }
    }
    if (exists(folder + name + ".fails"))
        return 1;

    // Without a map, as when it is asked for its switches, it makes nothing.
    const std::string map = args.empty() ? "" : args.back();
    const size_t dot = map.rfind('.');
    if (sameName(name, "hlbsp") && dot != std::string::npos && sameName(map.substr(dot), ".map"))
        writeFile(map.substr(0, dot) + ".bsp", "bsp", "wb");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string self = ownPath();
    const Args args = arguments(argc, argv);
    if (args.size() == 1 && args[0] == kRunsOnAlone)
        runOnAlone();
    const SetUp setUp = setUpOf(self);
    if (setUp.empty())
        return plain(self, argv, args);
    return StandIn(startedAs(argv), setUp, args, kWindowsBuild).run();
}
