#include "AssinaturaPDF.h"

#include "Excecoes.h"
#include "ProcessoPDF.h"
#include "TJWebService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <cstring>

namespace {

// Room left beyond the size of a trial signature: the signature of a
// document has the same size, give or take the few bytes by which an
// elliptic-curve signature varies.
constexpr qsizetype assinaturapdf_Folga = 256;

// Preparing a document takes as long as reading it: a second more for
// every 100 KB, and for every ten documents.
int assinaturapdf_Segundos(qint64 bytes, qsizetype documentos)
{
    return int(bytes / (100 * 1024) + documentos / 10);
}

QString assinaturapdf_NovaPasta()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kolt-pdf-XXXXXX"));
}

[[noreturn]] void assinaturapdf_Falhou()
{
    ERR_clear_error();
    throw EKoltErro(QStringLiteral("Não foi possível assinar o documento PDF com o certificado."));
}

// The bytes the signature covers, as the reader reports them: from the
// start up to inicio, and from fim to the end. The placeholder between
// them, angle brackets included, must hold at least espaco hexadecimal
// digits.
struct TFaixaAssinada
{
    qsizetype Inicio = 0;
    qsizetype Fim = 0;

    // False when the report does not describe the file as written.
    bool Ler(const QByteArray &linha, const QByteArray &arquivo, qsizetype espaco)
    {
        const QList<QByteArray> numeros = linha.trimmed().split(' ');
        if (numeros.size() != 4)
            return false;
        qint64 valores[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            valores[i] = numeros.at(i).toLongLong(&ok);
            if (!ok || valores[i] < 0)
                return false;
        }
        Inicio = qsizetype(valores[1]);
        Fim = qsizetype(valores[2]);
        return valores[0] == 0 && Inicio > 0 && Fim - Inicio - 2 >= espaco && valores[2] + valores[3] == arquivo.size()
               && arquivo.at(Inicio) == '<' && arquivo.at(Fim - 1) == '>';
    }
};

} // namespace

QByteArray AssinaturaPKCS7(const TCertificado &certificado, const QByteArray &conteudo)
{
    if (!certificado.TemChave())
        assinaturapdf_Falhou();
    constexpr int opcoes = PKCS7_DETACHED | PKCS7_BINARY | PKCS7_NOSMIMECAP;
    const std::unique_ptr<BIO, decltype(&BIO_free)> dados(BIO_new_mem_buf(conteudo.constData(), int(conteudo.size())),
                                                          BIO_free);
    const std::unique_ptr<PKCS7, decltype(&PKCS7_free)> pkcs7(
        dados ? PKCS7_sign(nullptr, nullptr, certificado.Cadeia(), dados.get(), opcoes | PKCS7_PARTIAL) : nullptr,
        PKCS7_free);
    if (!pkcs7
        || !PKCS7_sign_add_signer(pkcs7.get(), certificado.Certificado(), certificado.Chave(), EVP_sha256(), opcoes)
        || !PKCS7_final(pkcs7.get(), dados.get(), opcoes))
        assinaturapdf_Falhou();
    const int tamanho = i2d_PKCS7(pkcs7.get(), nullptr);
    if (tamanho <= 0)
        assinaturapdf_Falhou();
    QByteArray der(tamanho, Qt::Uninitialized);
    auto *destino = reinterpret_cast<unsigned char *>(der.data());
    if (i2d_PKCS7(pkcs7.get(), &destino) != tamanho)
        assinaturapdf_Falhou();
    return der;
}

TAssinaturaPDF::TAssinaturaPDF(TCertificadoPtr certificado, TProcessoPDF *leitor)
    : FCertificado(std::move(certificado))
    , FProprio(leitor ? nullptr : std::make_unique<TProcessoPDF>())
    , FLeitor(leitor ? *leitor : *FProprio)
{
    if (!FCertificado)
        throw ERecusa(tjWebService::TituloErroCertificado,
                      tjWebService::MensagemFalha(TValidateCertificate::vcNotFound, QString()));
    if (!FCertificado->TemChave())
        throw ERecusa(tjWebService::TituloErroCertificado,
                      tjWebService::MensagemFalha(TValidateCertificate::vcNoPrivateKey, FCertificado->Assunto()));
    FTamanho = AssinaturaPKCS7(*FCertificado, QByteArray()).size() + assinaturapdf_Folga;
}

TAssinaturaPDF::~TAssinaturaPDF() = default;

bool TAssinaturaPDF::AssinarPDF(QByteArray &pdf)
{
    QList<QByteArray> pdfs{pdf};
    if (!AssinarPDFs(pdfs).first())
        return false;
    pdf = pdfs.first();
    return true;
}

QList<bool> TAssinaturaPDF::AssinarPDFs(QList<QByteArray> &pdfs)
{
    QList<int> quais;
    for (int i = 0; i < pdfs.size(); ++i)
        if (!pdfs.at(i).isEmpty())
            quais << i;
    QList<bool> assinados(pdfs.size(), false);
    if (quais.isEmpty())
        return assinados;
    const QList<bool> juntos = Preparar(pdfs, quais);
    for (int i = 0; i < quais.size(); ++i)
        assinados[quais.at(i)] = juntos.at(i);
    return assinados;
}

// The documents quais of pdfs prepared by one request and signed; each
// alone when the reader refuses that request.
QList<bool> TAssinaturaPDF::Preparar(QList<QByteArray> &pdfs, const QList<int> &quais)
{
    QTemporaryDir pasta(assinaturapdf_NovaPasta());
    if (!pasta.isValid())
        throw EKoltErro(QStringLiteral("Não foi possível criar a pasta temporária dos documentos PDF."));
    QStringList argumentos{QStringLiteral("assinar"), QString::number(FTamanho)};
    QStringList preparados;
    qint64 bytes = 0;
    for (int i : quais) {
        const QString entrada = pasta.filePath(QStringLiteral("documento-%1.pdf").arg(i + 1));
        preparados << pasta.filePath(QStringLiteral("preparado-%1.pdf").arg(i + 1));
        TProcessoPDF::GravarDocumento(entrada, pdfs.at(i));
        argumentos << entrada << preparados.last();
        bytes += pdfs.at(i).size();
    }
    QList<QByteArray> faixas;
    try {
        faixas = FLeitor.Executar(argumentos, assinaturapdf_Segundos(bytes, quais.size())).split('\n');
    } catch (const EPDFRecusado &) {
        if (quais.size() == 1)
            return {false};
        QList<bool> assinados;
        for (int i : quais)
            assinados << Preparar(pdfs, {i}).first();
        return assinados;
    }
    QList<bool> assinados;
    for (int n = 0; n < quais.size(); ++n)
        assinados << Concluir(pdfs[quais.at(n)], preparados.at(n), faixas.value(n));
    return assinados;
}

// The document the reader prepared signed into pdf; false, pdf unchanged,
// when it is not what the reader reported.
bool TAssinaturaPDF::Concluir(QByteArray &pdf, const QString &preparado, const QByteArray &faixa)
{
    QFile arquivo(preparado);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    QByteArray assinado = arquivo.readAll();
    arquivo.close();
    TFaixaAssinada faixaAssinada;
    if (!faixaAssinada.Ler(faixa, assinado, 2 * FTamanho))
        return false;
    const QByteArray conteudo = assinado.left(faixaAssinada.Inicio) + assinado.mid(faixaAssinada.Fim);
    const QByteArray hexa = AssinaturaPKCS7(*FCertificado, conteudo).toHex();
    const qsizetype espaco = faixaAssinada.Fim - faixaAssinada.Inicio - 2;
    if (hexa.size() > espaco)
        assinaturapdf_Falhou();
    char *valor = assinado.data() + faixaAssinada.Inicio + 1;
    std::memcpy(valor, hexa.constData(), size_t(hexa.size()));
    std::memset(valor + hexa.size(), '0', size_t(espaco - hexa.size()));
    pdf = assinado;
    return true;
}
