// A slow disk for the benchmarks, loaded into a program with LD_PRELOAD: every write of a
// program to a regular file waits as long as a disk that writes POS_BENCH_DISCO_MBS
// megabytes a second (16 when unset, a till's slow disk) would take, then writes. Writes to
// pipes, terminals and sockets go at once. Unix only; the benchmarks build it where the
// dynamic loader offers RTLD_NEXT.
//
//   LD_PRELOAD=build/bench/bench/libescritalenta.so POS_BENCH_DISCO_MBS=16 program ...

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace {

double bytesPorSegundo()
{
    static const double valor = [] {
        const char *texto = std::getenv("POS_BENCH_DISCO_MBS");
        const double mb = texto ? std::atof(texto) : 16.0;
        return mb > 0 ? mb * 1048576.0 : 0.0;
    }();
    return valor;
}

void esperarPelaEscrita(int fd, size_t bytes)
{
    const double porSegundo = bytesPorSegundo();
    struct stat info;
    if (porSegundo <= 0 || bytes == 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const double segundos = double(bytes) / porSegundo;
    timespec pausa;
    pausa.tv_sec = time_t(segundos);
    pausa.tv_nsec = long((segundos - double(pausa.tv_sec)) * 1e9);
    while (nanosleep(&pausa, &pausa) != 0) {
    }
}

template<typename F>
F original(const char *nome)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nome));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *dados, size_t n)
{
    static const auto seguinte = original<ssize_t (*)(int, const void *, size_t)>("write");
    esperarPelaEscrita(fd, n);
    return seguinte(fd, dados, n);
}

ssize_t pwrite(int fd, const void *dados, size_t n, off_t posicao)
{
    static const auto seguinte = original<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    esperarPelaEscrita(fd, n);
    return seguinte(fd, dados, n, posicao);
}

ssize_t pwrite64(int fd, const void *dados, size_t n, off64_t posicao)
{
    static const auto seguinte = original<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    esperarPelaEscrita(fd, n);
    return seguinte(fd, dados, n, posicao);
}

ssize_t writev(int fd, const struct iovec *partes, int quantas)
{
    static const auto seguinte = original<ssize_t (*)(int, const struct iovec *, int)>("writev");
    size_t n = 0;
    for (int i = 0; i < quantas; ++i)
        n += partes[i].iov_len;
    esperarPelaEscrita(fd, n);
    return seguinte(fd, partes, quantas);
}

} // extern "C"
