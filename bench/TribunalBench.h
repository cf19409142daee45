#pragma once

#include "RepositorioCertificados.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include <unistd.h>

// What the court benchmarks share: their clocks, the median of their
// ratios and a throw-away certificate with a 2048-bit key, as the courts
// ask.

struct TTempoBench
{
    double Parede = 0;
    double Cpu = 0;
};

// The CPU seconds this process used so far.
inline double CpuAgoraBench()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The CPU seconds another process used so far (user and system), 0 when it
// is gone or none is named.
inline double CpuProcessoBench(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray linha = stat.readAll();
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    return double(campos.value(11).toLongLong() + campos.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The wall and CPU seconds of f, with the CPU of the helper process filho
// (a reader the work drives) counted as this process's.
template <class F>
TTempoBench MedirBench(F &&f, qint64 filho = 0)
{
    const auto inicio = std::chrono::steady_clock::now();
    const double cpu = CpuAgoraBench() + CpuProcessoBench(filho);
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(),
            CpuAgoraBench() + CpuProcessoBench(filho) - cpu};
}

inline double MedianaBench(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

// A self-signed certificate of the subject assunto, valid for a year.
inline std::shared_ptr<const TCertificado> CertificadoBench(const char *assunto)
{
    EVP_PKEY *chave = EVP_RSA_gen(2048);
    X509 *certificado = X509_new();
    X509_set_version(certificado, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificado), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificado), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificado), 3600 * 24 * 365);
    X509_set_pubkey(certificado, chave);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificado), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(assunto), -1, -1, 0);
    X509_set_issuer_name(certificado, X509_get_subject_name(certificado));
    X509_sign(certificado, chave, EVP_sha256());
    return std::make_shared<const TCertificado>(QStringLiteral("bench.p12"), certificado, chave, nullptr);
}
