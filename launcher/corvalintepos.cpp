// CorvalintePOS: starts the main program, bin/CorvalintePOS_App beside this starter,
// with bin as its working directory and no arguments, and ends at once without waiting
// for it. Exit code 0 when the program was started, 1 after an error message.
//
// Paths are built in growing strings, never in fixed buffers: a long installation path is
// neither cut nor overrun, and a path the system refuses ends as a missing program.

#include <string>

#ifdef _WIN32
#include <vector>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
using Texto = std::wstring;
#define TXT(s) L##s
const wchar_t SEPARADOR = L'\\';
#else
using Texto = std::string;
#define TXT(s) s
const char SEPARADOR = '/';
#endif

// ---- Platform layer ---------------------------------------------------------------

#ifdef _WIN32

Texto caminhoProprio()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return Texto();
        // A name that filled the buffer may have been cut: try again with more room.
        if (n < buffer.size())
            return Texto(buffer.data(), n);
        if (buffer.size() >= 32768)
            return Texto();
        buffer.resize(buffer.size() * 2);
    }
}

bool existe(const Texto &caminho)
{
    return GetFileAttributesW(caminho.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Starts the program without waiting; false with the system's error code.
bool iniciar(const Texto &programa, const Texto &pasta, unsigned long *codigo)
{
    // The command line holds only the program's own quoted path; the call needs it writable.
    Texto linha = L"\"" + programa + L"\"";
    std::vector<wchar_t> linhaEscrevivel(linha.begin(), linha.end());
    linhaEscrevivel.push_back(L'\0');
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(programa.c_str(), linhaEscrevivel.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        pasta.c_str(), &si, &pi)) {
        *codigo = GetLastError();
        return false;
    }
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return true;
}

void mostrarErro(const Texto &mensagem)
{
    MessageBoxW(nullptr, mensagem.c_str(), L"CorvalintePOS", MB_OK | MB_ICONERROR);
}

Texto numero(unsigned long n)
{
    return std::to_wstring(n);
}

bool ehSeparador(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

const Texto NOME_PROGRAMA = L"CorvalintePOS_App.exe";

#else

Texto caminhoProprio()
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (n <= 0)
            return Texto();
        // A link that filled the buffer may have been cut: try again with more room.
        if (size_t(n) < buffer.size()) {
            buffer.resize(size_t(n));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool existe(const Texto &caminho)
{
    struct stat info;
    return stat(caminho.c_str(), &info) == 0;
}

// Starts the program detached and without waiting for it: an intermediate child starts it
// and ends at once, so the program belongs to the system and never lingers as this
// starter's zombie. A pipe closed on exec tells whether it really started, or else
// carries the system's error code. False with that code.
bool iniciar(const Texto &programa, const Texto &pasta, unsigned long *codigo)
{
    int canal[2];
    if (pipe(canal) != 0) {
        *codigo = unsigned(errno);
        return false;
    }
    // The starter has one thread, so nothing can start a program between these calls.
    fcntl(canal[0], F_SETFD, FD_CLOEXEC);
    fcntl(canal[1], F_SETFD, FD_CLOEXEC);
    auto falhaNoFilho = [&canal](int erro) {
        const ssize_t escritos = write(canal[1], &erro, sizeof(erro));
        (void)escritos;
        _exit(127);
    };

    const pid_t intermedio = fork();
    if (intermedio < 0) {
        *codigo = unsigned(errno);
        close(canal[0]);
        close(canal[1]);
        return false;
    }
    if (intermedio == 0) {
        close(canal[0]);
        const pid_t programaPid = fork();
        if (programaPid < 0)
            falhaNoFilho(errno);
        if (programaPid > 0)
            _exit(0);
        // Its own session: closing the starter's terminal does not end the program.
        setsid();
        if (chdir(pasta.c_str()) != 0)
            falhaNoFilho(errno);
        char *const argumentos[] = {const_cast<char *>(programa.c_str()), nullptr};
        execv(programa.c_str(), argumentos);
        falhaNoFilho(errno);
    }

    close(canal[1]);
    int estado = 0;
    while (waitpid(intermedio, &estado, 0) < 0 && errno == EINTR) {
    }
    int erro = 0;
    ssize_t lidos;
    do {
        lidos = read(canal[0], &erro, sizeof(erro));
    } while (lidos < 0 && errno == EINTR);
    close(canal[0]);
    if (lidos == ssize_t(sizeof(erro))) {
        *codigo = unsigned(erro);
        return false;
    }
    return true;
}

void mostrarErro(const Texto &mensagem)
{
    std::fprintf(stderr, "CorvalintePOS: %s\n", mensagem.c_str());
}

Texto numero(unsigned long n)
{
    return std::to_string(n);
}

bool ehSeparador(char c)
{
    return c == '/';
}

const Texto NOME_PROGRAMA = "CorvalintePOS_App";

#endif

// ---- Starting the main program ----------------------------------------------------

int executar()
{
    const Texto proprio = caminhoProprio();
    if (proprio.empty()) {
        mostrarErro(TXT("Não foi possível determinar a pasta da aplicação."));
        return 1;
    }
    Texto pasta = proprio;
    for (size_t i = pasta.size(); i > 0; --i) {
        if (ehSeparador(pasta[i - 1])) {
            pasta.resize(i - 1);
            break;
        }
    }
    const Texto pastaPrograma = pasta + SEPARADOR + TXT("bin");
    const Texto programa = pastaPrograma + SEPARADOR + NOME_PROGRAMA;

    if (!existe(programa)) {
        mostrarErro(TXT("Não encontrei a aplicação em:\n") + programa
                    + TXT("\n\nInstalação incompleta ou corrompida."));
        return 1;
    }
    unsigned long codigo = 0;
    if (!iniciar(programa, pastaPrograma, &codigo)) {
        mostrarErro(TXT("Não foi possível iniciar a aplicação.\n") + programa + TXT("\n\nCódigo de erro: ")
                    + numero(codigo));
        return 1;
    }
    return 0;
}

} // namespace

#ifdef _WIN32
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return executar();
}
#else
int main()
{
    return executar();
}
#endif
