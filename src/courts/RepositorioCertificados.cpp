/*
 * Reads signing certificates from the PKCS#12 files of a folder and checks their validity and
 * chain with OpenSSL. Arquivos lists the files, Abrir reads one and caches it in FAbertos, and
 * Procurar and Assuntos go through Abrir for the files they visit. Abrir gets the password from
 * Senha, which looks in the settings, then among those typed in this run, and then asks; a typed
 * password is remembered only after it has opened its file. Typed passwords are shared by all
 * stores of the process under a mutex, while FAbertos has no lock, so calls on one store must not
 * overlap.
 */
#include "RepositorioCertificados.h"

#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <openssl/asn1.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <algorithm>

namespace repositorioCertificados {

// A PKCS#12 file holds one key and a short chain: a few kilobytes.
constexpr qint64 TamanhoMaximo = qint64(1) * 1024 * 1024;
// A certificate or revocation list of the trusted folder.
constexpr qint64 TamanhoMaximoAutoridade = qint64(4) * 1024 * 1024;

const QString TituloSenha = QStringLiteral("Certificado digital");

// The passwords typed in this run, by file.
QMutex &TravaSenhas()
{
    static QMutex trava;
    return trava;
}
// Hold TravaSenhas around each use, iterators included. The key is the full path, unlike the
// passwords of the settings, which are looked up by file name.
QHash<QString, QString> &SenhasDigitadas()
{
    static QHash<QString, QString> senhas;
    return senhas;
}

QString TextoAsn1(const ASN1_STRING *texto)
{
    unsigned char *utf8 = nullptr;
    const int tamanho = ASN1_STRING_to_UTF8(&utf8, texto);
    if (tamanho < 0)
        return QString();
    const QString resultado = QString::fromUtf8(reinterpret_cast<const char *>(utf8), tamanho);
    OPENSSL_free(utf8);
    return resultado;
}

QString NomeComum(X509 *certificado)
{
    const X509_NAME *nome = X509_get_subject_name(certificado);
    // The search starts at the first entry, so the first common name counts when the subject has
    // several; with none the subject is empty.
    const int indice = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    if (indice < 0)
        return QString();
    return TextoAsn1(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, indice)));
}

QDateTime Momento(const ASN1_TIME *tempo)
{
    struct tm partes = {};
    if (ASN1_TIME_to_tm(tempo, &partes) != 1)
        return QDateTime();
    // The tm structure counts years from 1900 and months from 0: January 2025 arrives as 125 and
    // 0.
    return QDateTime(QDate(partes.tm_year + 1900, partes.tm_mon + 1, partes.tm_mday),
                     QTime(partes.tm_hour, partes.tm_min, partes.tm_sec), Qt::UTC);
}

// The files of a folder with one of the extensions (lower case), by name.
QStringList ArquivosDaPasta(const QString &pasta, const QStringList &filtros)
{
    // An empty path would make QDir list the program's current directory.
    if (pasta.isEmpty())
        return {};
    const QDir dir(pasta);
    QStringList arquivos;
    for (const QFileInfo &info : dir.entryInfoList(filtros, QDir::Files | QDir::Readable, QDir::Name))
        arquivos.append(info.absoluteFilePath());
    return arquivos;
}

// Adds to filtros without clearing it, so each kind of file needs a list of its own. The extension
// "p12" adds "*.p12" and "*.P12".
void ExtensoesEmFiltros(const QStringList &extensoes, QStringList &filtros)
{
    for (const QString &extensao : extensoes)
        filtros << QStringLiteral("*.") + extensao << QStringLiteral("*.") + extensao.toUpper();
}

// A certificate or revocation list in PEM or DER.
X509 *LerX509(const QByteArray &conteudo)
{
    BIO *bio = BIO_new_mem_buf(conteudo.constData(), int(conteudo.size()));
    X509 *certificado = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    if (!certificado) {
        // The PEM attempt has consumed the buffer; without the reset the DER reader would not
        // start at the first byte.
        BIO_reset(bio);
        certificado = d2i_X509_bio(bio, nullptr);
    }
    BIO_free(bio);
    // The caller owns the result, which is null when neither format fits. A PEM file with several
    // certificates yields its first.
    return certificado;
}

X509_CRL *LerCRL(const QByteArray &conteudo)
{
    BIO *bio = BIO_new_mem_buf(conteudo.constData(), int(conteudo.size()));
    X509_CRL *lista = PEM_read_bio_X509_CRL(bio, nullptr, nullptr, nullptr);
    if (!lista) {
        BIO_reset(bio);
        lista = d2i_X509_CRL_bio(bio, nullptr);
    }
    BIO_free(bio);
    return lista;
}

ERecusa RecusaArquivo(const QString &arquivo, const QString &motivo)
{
    return ERecusa(QStringLiteral("Erro ao selecionar certificado"),
                   QStringLiteral("O certificado \"%1\" não pode ser usado: %2").arg(QFileInfo(arquivo).fileName(), motivo));
}

} // namespace repositorioCertificados

// ---- TCertificado

TCertificado::TCertificado(const QString &arquivo, X509 *certificado, EVP_PKEY *chave, stack_st_X509 *cadeia)
    : FArquivo(arquivo)
    , FAssunto(repositorioCertificados::NomeComum(certificado))
    , FCertificado(certificado)
    , FChave(chave)
    , FCadeia(cadeia)
{
}

// The object owns all three OpenSSL values from construction on, and the class bars copying so
// that they are freed once. Key and chain may be null, which these calls accept.
TCertificado::~TCertificado()
{
    X509_free(FCertificado);
    EVP_PKEY_free(FChave);
    sk_X509_pop_free(FCadeia, X509_free);
}

int TCertificado::BitsChave() const
{
    // This pointer is borrowed: the get0 functions add no reference, so it must not be freed.
    EVP_PKEY *publica = X509_get0_pubkey(FCertificado);
    return publica ? EVP_PKEY_get_bits(publica) : 0;
}

QDateTime TCertificado::ValidoDe() const
{
    return repositorioCertificados::Momento(X509_get0_notBefore(FCertificado));
}

QDateTime TCertificado::ValidoAte() const
{
    return repositorioCertificados::Momento(X509_get0_notAfter(FCertificado));
}

// ---- TRepositorioCertificados

TRepositorioCertificados::TRepositorioCertificados(TConfiguracaoLocalTribunal configuracao)
    : FConfiguracao(std::move(configuracao))
{
}

QStringList TRepositorioCertificados::Arquivos() const
{
    QStringList filtros;
    repositorioCertificados::ExtensoesEmFiltros({QStringLiteral("p12"), QStringLiteral("pfx")}, filtros);
    return repositorioCertificados::ArquivosDaPasta(FConfiguracao.PastaCertificados, filtros);
}

QString TRepositorioCertificados::Senha(const QString &arquivo)
{
    using namespace repositorioCertificados;
    const QString nome = QFileInfo(arquivo).fileName();
    const QString guardada = TConfiguracaoLocalTribunal::SenhaGuardada(nome);
    if (!guardada.isEmpty())
        return guardada;
    {
        // The block ends the lock before the question, so other threads are not held up while the
        // clerk types.
        QMutexLocker trava(&TravaSenhas());
        const auto digitada = SenhasDigitadas().constFind(arquivo);
        if (digitada != SenhasDigitadas().constEnd())
            return *digitada;
    }
    QString senha;
    if (!Dialogos().InputPassword(TituloSenha, QStringLiteral("Senha do certificado \"%1\":").arg(nome), senha))
        throw EAbortado(QStringLiteral("Senha do certificado \"%1\" não informada.").arg(nome));
    // The password is not stored here: Abrir does that once it has opened the file, so a mistyped
    // one is asked for again at the next attempt.
    return senha;
}

TCertificadoPtr TRepositorioCertificados::Abrir(const QString &arquivo)
{
    using namespace repositorioCertificados;
    // A file already open in this store is returned without a new check or read, so later changes
    // on disk are not noticed.
    const auto aberto = FAbertos.constFind(arquivo);
    if (aberto != FAbertos.constEnd())
        return *aberto;

    const QString problema = ProblemaArquivoChave(arquivo);
    if (!problema.isEmpty())
        throw ERecusa(QStringLiteral("Erro ao selecionar certificado"), problema);
    QByteArray conteudo;
    try {
        conteudo = LerArquivoExterno(arquivo, TamanhoMaximo, QStringLiteral("certificados digitais"));
    } catch (const EArquivoRecusado &erro) {
        throw ERecusa(QStringLiteral("Erro ao selecionar certificado"), erro.Mensagem());
    }
    const QString senha = Senha(arquivo);

    const unsigned char *dados = reinterpret_cast<const unsigned char *>(conteudo.constData());
    PKCS12 *pkcs12 = d2i_PKCS12(nullptr, &dados, long(conteudo.size()));
    if (!pkcs12)
        throw RecusaArquivo(arquivo, QStringLiteral("o arquivo não é um certificado PKCS#12."));
    const QByteArray senhaUtf8 = senha.toUtf8();
    EVP_PKEY *chave = nullptr;
    X509 *certificado = nullptr;
    STACK_OF(X509) *cadeia = nullptr;
    const bool lido = PKCS12_verify_mac(pkcs12, senhaUtf8.constData(), int(senhaUtf8.size()))
                      && PKCS12_parse(pkcs12, senhaUtf8.constData(), &chave, &certificado, &cadeia);
    PKCS12_free(pkcs12);
    if (!lido)
        throw RecusaArquivo(arquivo, QStringLiteral("a senha não confere."));
    // Without a key the certificates all come as the chain: the first one
    // that is no authority is the holder's.
    if (!certificado && cadeia) {
        for (int i = 0; i < sk_X509_num(cadeia); ++i) {
            X509 *candidato = sk_X509_value(cadeia, i);
            if (X509_check_ca(candidato) == 0) {
                // The certificate is taken out of the chain, not just pointed at: TCertificado
                // frees certificate and chain separately and would otherwise free it twice.
                certificado = sk_X509_delete(cadeia, i);
                break;
            }
        }
        // With nothing but authorities in the file, the first one is taken as the holder's.
        if (!certificado && sk_X509_num(cadeia) > 0)
            certificado = sk_X509_shift(cadeia);
    }
    // No TCertificado has taken ownership yet, so key and chain are freed here.
    if (!certificado) {
        EVP_PKEY_free(chave);
        sk_X509_pop_free(cadeia, X509_free);
        throw RecusaArquivo(arquivo, QStringLiteral("o arquivo não contém certificado."));
    }
    {
        QMutexLocker trava(&TravaSenhas());
        if (TConfiguracaoLocalTribunal::SenhaGuardada(QFileInfo(arquivo).fileName()).isEmpty())
            SenhasDigitadas().insert(arquivo, senha);
    }
    auto resultado = std::make_shared<const TCertificado>(arquivo, certificado, chave, cadeia);
    FAbertos.insert(arquivo, resultado);
    return resultado;
}

// Opens the files one by one until a subject matches, so a file before the match may ask for its
// password, and an exception from Abrir ends the search.
TCertificadoPtr TRepositorioCertificados::Procurar(const QString &assunto)
{
    for (const QString &arquivo : Arquivos()) {
        TCertificadoPtr certificado = Abrir(arquivo);
        if (certificado->Assunto() == assunto)
            return certificado;
    }
    return nullptr;
}

QStringList TRepositorioCertificados::Assuntos()
{
    QStringList assuntos;
    for (const QString &arquivo : Arquivos())
        assuntos.append(Abrir(arquivo)->Assunto());
    return assuntos;
}

bool TRepositorioCertificados::DentroDaValidade(const TCertificado &certificado, const QDateTime &momento)
{
    const QDateTime de = certificado.ValidoDe();
    const QDateTime ate = certificado.ValidoAte();
    // Both ends are included; a date that could not be converted makes the certificate count as
    // outside its validity.
    return de.isValid() && ate.isValid() && de <= momento && momento <= ate;
}

// No moment is set for the verification, so validity is judged at the current time, whereas
// DentroDaValidade takes the moment as an argument.
bool TRepositorioCertificados::CadeiaValida(const TCertificado &certificado) const
{
    using namespace repositorioCertificados;
    X509_STORE *confiaveis = X509_STORE_new();
    X509_STORE_set_default_paths(confiaveis);
    QStringList filtros;
    ExtensoesEmFiltros({QStringLiteral("pem"), QStringLiteral("crt"), QStringLiteral("cer")}, filtros);
    for (const QString &arquivo : ArquivosDaPasta(FConfiguracao.PastaAutoridades, filtros)) {
        try {
            if (X509 *autoridade = LerX509(LerArquivoExterno(arquivo, TamanhoMaximoAutoridade, QStringLiteral("certificados")))) {
                // The store takes its own reference, so this one is released right after; the
                // revocation lists below work the same way.
                X509_STORE_add_cert(confiaveis, autoridade);
                X509_free(autoridade);
            }
        } catch (const EArquivoRecusado &) {
            // An authority that cannot be read is not trusted.
        }
    }
    QStringList filtrosListas;
    ExtensoesEmFiltros({QStringLiteral("crl")}, filtrosListas);
    bool comListas = false;
    for (const QString &arquivo : ArquivosDaPasta(FConfiguracao.PastaAutoridades, filtrosListas)) {
        try {
            if (X509_CRL *lista = LerCRL(LerArquivoExterno(arquivo, TamanhoMaximoAutoridade, QStringLiteral("certificados")))) {
                X509_STORE_add_crl(confiaveis, lista);
                X509_CRL_free(lista);
                comListas = true;
            }
        } catch (const EArquivoRecusado &) {
        }
    }
    // With this flag OpenSSL fails a certificate when it finds no list of its issuer, so the flag
    // is set only when at least one list was loaded.
    if (comListas)
        X509_STORE_set_flags(confiaveis, X509_V_FLAG_CRL_CHECK);
    X509_STORE_CTX *contexto = X509_STORE_CTX_new();
    bool valida = false;
    if (X509_STORE_CTX_init(contexto, confiaveis, certificado.Certificado(), certificado.Cadeia()) == 1)
        valida = X509_verify_cert(contexto) == 1;
    X509_STORE_CTX_free(contexto);
    X509_STORE_free(confiaveis);
    return valida;
}

// Acts on all stores of the process. Certificates already open stay usable, and passwords kept in
// the settings are not touched.
void TRepositorioCertificados::EsquecerSenhasDigitadas()
{
    QMutexLocker trava(&repositorioCertificados::TravaSenhas());
    repositorioCertificados::SenhasDigitadas().clear();
}
