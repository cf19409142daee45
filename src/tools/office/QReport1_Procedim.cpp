#include "QReport1_Procedim.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "LeitorRTF.h"
#include "Procedimentos.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

namespace {

// Widest printed line of a document, in millimetres (the portrait page's
// printable width).
constexpr double qrproc_LARGURA_TEXTO_MM = 188;

// The width of a text in the document's printed font, in millimetres.
double qrproc_LarguraMm(const QString &texto)
{
    static QImage medida = [] {
        QImage imagem(1, 1, QImage::Format_RGB32);
        imagem.setDotsPerMeterX(11811);   // 300 dots per inch
        imagem.setDotsPerMeterY(11811);
        return imagem;
    }();
    const QFontMetricsF metricas(FonteRelatorio(9), &medida);
    return metricas.horizontalAdvance(texto) * 1000.0 / medida.dotsPerMeterX();
}

// How many characters from the start of the text fit on one printed line:
// up to the last blank that fits, or as many characters as fit.
int qrproc_CorteDaLinha(const QString &texto)
{
    int cabem = texto.size();
    while (cabem > 1 && qrproc_LarguraMm(texto.left(cabem)) > qrproc_LARGURA_TEXTO_MM)
        cabem = cabem * 9 / 10;
    while (cabem < texto.size() && qrproc_LarguraMm(texto.left(cabem + 1)) <= qrproc_LARGURA_TEXTO_MM)
        ++cabem;
    if (cabem >= texto.size())
        return cabem;
    const int branco = texto.lastIndexOf(u' ', cabem);
    return branco > 0 ? branco : cabem;
}

} // namespace

TQReport1_Procedim::TQReport1_Procedim(int grupo, bool todos)
{
    NomeRelatorio.Caption = QStringLiteral("UVE - 011");
    // The summary would count printed lines, not procedures.
    lblqreg.Enabled = false;
    QRSysData1.Enabled = false;

    QString grupoTexto;
    TConsulta consultaGrupo(AliasPadrao);
    consultaGrupo.Preparar(QStringLiteral("select DESCRICAO from UVE_GRUPO_PROCEDIMENTO where CODIGO_GRUPO = :G"));
    consultaGrupo.Vincular(QStringLiteral("G"), grupo);
    consultaGrupo.Executar();
    if (consultaGrupo.Proximo())
        grupoTexto = QStringLiteral("%1 - %2").arg(grupo).arg(consultaGrupo.Valor(0).toString());

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(TCadastroProcedimentos::SQLProcedimentos(todos));
    consulta.Vincular(QStringLiteral("CODIGO_GRUPO"), grupo);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QDateTime atualizacao = consulta.Valor(QStringLiteral("ATUALIZACAO")).toDateTime();
        FLinhas.append({TTipoLinha::Grupo, QStringLiteral("Grupo: ") + grupoTexto});
        FLinhas.append({TTipoLinha::Procedimento,
                        QStringLiteral("Procedimento: %1 - %2")
                            .arg(consulta.Valor(QStringLiteral("CODIGO_PROCEDIMENTO")).toInt())
                            .arg(consulta.Valor(QStringLiteral("TITULO")).toString())});
        FLinhas.append({TTipoLinha::Atualizacao,
                        QStringLiteral("Atualização: %1 - %2")
                            .arg(atualizacao.date().toString(QStringLiteral("dd/MM/yyyy")),
                                 atualizacao.time().toString(QStringLiteral("hh:mm:ss")))});
        FLinhas.append({TTipoLinha::Titulo, QStringLiteral("Descrição do Procedimento")});
        AcrescentarDocumento(TextoDoCampo(consulta.Valor(QStringLiteral("PROCEDIMENTO"))));
        FLinhas.append({TTipoLinha::Espaco, QString()});
    }
}

// The document as plain lines no wider than the page, broken at blanks: a
// document kept as RTF prints its text, never its control words; one that
// does not read prints as it is stored.
void TQReport1_Procedim::AcrescentarDocumento(const QString &documento)
{
    QString texto = documento;
    try {
        texto = LerTextoOuRTF(documento).Texto();
    } catch (const ETextoRicoInvalido &) {
    }
    texto.remove(QChar::ObjectReplacementCharacter);
    texto.replace(QChar::LineSeparator, QLatin1Char('\n'));
    const QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &linha : linhas) {
        QString resto = linha;
        while (qrproc_LarguraMm(resto) > qrproc_LARGURA_TEXTO_MM) {
            const int corte = qrproc_CorteDaLinha(resto);
            FLinhas.append({TTipoLinha::Texto, resto.left(corte)});
            resto = resto.mid(corte).trimmed();
        }
        FLinhas.append({TTipoLinha::Texto, resto});
    }
}

double TQReport1_Procedim::AlturaDetalhe() const
{
    switch (FLinhas.at(FAtual).Tipo) {
    case TTipoLinha::Titulo:
        return 7;
    case TTipoLinha::Texto:
        return 4.5;
    case TTipoLinha::Espaco:
        return 4;
    default:
        return 5.5;
    }
}

void TQReport1_Procedim::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    const TLinha &linha = FLinhas.at(FAtual);
    switch (linha.Tipo) {
    case TTipoLinha::Grupo:
    case TTipoLinha::Procedimento:
    case TTipoLinha::Atualizacao:
        pagina.Texto(area, linha.Texto, FonteRelatorio(9, true));
        break;
    case TTipoLinha::Titulo:
        pagina.Texto(area, linha.Texto, FonteRelatorio(10, true));
        pagina.Linha(area.bottom() - 0.5, area.left(), area.right(), 0.2);
        break;
    case TTipoLinha::Texto:
        pagina.Texto(area, linha.Texto, FonteRelatorio(9));
        break;
    case TTipoLinha::Espaco:
        break;
    }
}
