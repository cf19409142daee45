#include "DocumentoRico.h"

#include <QFont>
#include <QTextDocument>

namespace {

std::unique_ptr<QTextDocument> docr_NovoDocumento()
{
    auto documento = std::make_unique<QTextDocument>();
    documento->setDefaultFont(FontePadraoRica());
    // The page's margins hold the distance to the paper; the frame adds none.
    documento->setDocumentMargin(0);
    return documento;
}

} // namespace

QFont FontePadraoRica()
{
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(12);
    return fonte;
}

TDocumentoRico::TDocumentoRico()
    : FCorpo(docr_NovoDocumento()), FCabecalho(docr_NovoDocumento()), FRodape(docr_NovoDocumento()),
      FCabecalhoPrimeira(docr_NovoDocumento()), FRodapePrimeira(docr_NovoDocumento())
{
}

TDocumentoRico::~TDocumentoRico() = default;
TDocumentoRico::TDocumentoRico(TDocumentoRico &&) noexcept = default;
TDocumentoRico &TDocumentoRico::operator=(TDocumentoRico &&) noexcept = default;

bool TDocumentoRico::TemCabecalho() const
{
    return !FCabecalho->isEmpty();
}

bool TDocumentoRico::TemRodape() const
{
    return !FRodape->isEmpty();
}

QTextDocument &TDocumentoRico::CabecalhoDaPagina(int pagina) const
{
    return PrimeiraPaginaPropria && pagina == 1 ? *FCabecalhoPrimeira : *FCabecalho;
}

QTextDocument &TDocumentoRico::RodapeDaPagina(int pagina) const
{
    return PrimeiraPaginaPropria && pagina == 1 ? *FRodapePrimeira : *FRodape;
}

QString TDocumentoRico::Texto() const
{
    return FCorpo->toPlainText();
}

TDocumentoRico TDocumentoRico::DeTextoSimples(const QString &texto)
{
    TDocumentoRico documento;
    documento.Corpo().setPlainText(texto);
    return documento;
}
