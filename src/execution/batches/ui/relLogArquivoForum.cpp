/*
 * Copies the given log lines into a dataset with one text field and draws that field for the
 * current record.
 */
#include "relLogArquivoForum.h"

#include <QVariant>

TRelLogArquivoForum::TRelLogArquivoForum(const QStringList &linhas)
    : FLinhas(QStringLiteral("mtLog"))
{
    ReportTitle = QStringLiteral("Relatório de Log das Execuções que NÂO retornaram do Forum");
    NomeRelatorio.Caption = QStringLiteral("TRelLogArquivoForum");
    FLinhas.AdicionarCampo(NovoCampo(QStringLiteral("Texto"), QMetaType::QString, QStringLiteral("Texto")));
    FLinhas.CriarDados();
    for (const QString &linha : linhas) {
        FLinhas.Adicionar();
        FLinhas.DefinirValor(QStringLiteral("Texto"), linha);
        FLinhas.Gravar();
    }
    // The pointer refers to a member of this object, so the rows can be read just as long as the
    // report itself lives.
    DataSet = &FLinhas;
}

double TRelLogArquivoForum::AlturaDetalhe() const
{
    return 4.5;
}

void TRelLogArquivoForum::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    pagina.Texto(area, DataSet->Valor(QStringLiteral("Texto")).toString(), FonteRelatorio(8));
}
