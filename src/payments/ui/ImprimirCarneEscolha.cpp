/*
 * Shows the print chooser and runs one of three prints according to the kind chosen: the search
 * grid, the carnê itself or its yearly data. Imprimir stores the choice in RelID and LayOut and
 * the copy label in Msg, and the print methods read these fields, so it has to run first. The
 * derived classes replace only the consultation print, each with its own heading and orientation.
 * NovoImprimirCarne picks the class for a module and gives the new printer its module name before
 * handing it over.
 */
#include "ImprimirCarneEscolha.h"

#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Impressao_Carne_Escolha.h"
#include "F_Imprime_Rel_Gerado.h"
#include "ImprimirGrade.h"
#include "Info.h"

#include <QAbstractItemView>
#include <QApplication>

void TImprimirCarne::Imprimir()
{
    // Reset on each call because ImprimeCarne changes it only for a second copy; otherwise " 2ª
    // via " would carry over to the next carnê printed by the same object.
    Msg = QStringLiteral(" 1ª via ");
    TF_Impressao_Carne_Escolha escolha(QApplication::activeWindow());
    escolha.xTipoRel = TiposImpressaoCarne(ComContas);
    escolha.Tributo = Tributo;
    escolha.DefinirMensagem(MensagemEscolhaCarne(FModulo, Referencial, Tributo));
    const bool confirmou = escolha.exec() == QDialog::Accepted;
    RelID = escolha.RelEscolhido;
    const QVariant chave = escolha.Chave();
    // A null key becomes -1. Kind and layout are stored even when the dialog was cancelled, as the
    // test for that comes after.
    LayOut = chave.isNull() ? -1 : chave.toInt();
    if (!confirmou)
        return;
    if (RelID == tipoImpressaoConsulta)
        ImprimeConsulta();
    else if (RelID == tipoImpressaoCarne)
        ImprimeCarne();
    else if (RelID == tipoImpressaoDadosAnuais)
        ImprimeBaseDeDados();
}

void TImprimirCarne::ImprimeCarne()
{
    // The row opened here serves twice: its STATUS decides whether printing may go on, and the
    // same row then feeds the layout.
    std::unique_ptr<TConjuntoDados> carne = AbrirCarneImpressao(FModulo, Referencial);
    const int status = carne->Valor(QStringLiteral("STATUS")).toInt();
    switch (SituacaoImpressaoCarne(status)) {
    case TSituacaoImpressaoCarne::SemCalculo:
        Dialogos().Mensagem(QStringLiteral("Aviso"),
                            QStringLiteral("O carnê não possui calculo e não poderá ser impresso"),
                            IDialogos::TIcone::Aviso);
        return;
    case TSituacaoImpressaoCarne::SegundaVia:
        if (!Dialogos().Pergunta(QStringLiteral("Aviso"),
                                 QStringLiteral("O carnê já foi impresso, deseja imprimir a 2ª via?")))
            return;
        // Set only after a yes, so that RegistrarImpressaoCarne below records the print as a
        // second copy.
        Msg = QStringLiteral(" 2ª via ");
        break;
    case TSituacaoImpressaoCarne::PrimeiraVia:
        break;
    }
    // Registered only when the print reports true, so a print that did not go out leaves no
    // record.
    if (ImprimirSobreDados(*carne))
        RegistrarImpressaoCarne(FModulo, Referencial, AuditoriaForm, Msg);
}

void TImprimirCarne::ImprimeBaseDeDados()
{
    // Info.Modulo decides here, not the printer's own FModulo.
    if (Info.Modulo == QStringLiteral("ZOC")) {
        ImprimirZOC();
        return;
    }
    std::unique_ptr<TConjuntoDados> dados = AbrirDadosAnuaisCarne(FModulo, Referencial);
    ImprimeRel(LayOut, *dados, mdVisualizar);
}

bool TImprimirCarne::ImprimirSobreDados(TConjuntoDados &carne)
{
    if (Info.Modulo == QStringLiteral("ZOC"))
        return ImprimirZOC();
    return ImprimeRel(LayOut, carne, mdVisualizar);
}

// The public prices print over their four named data sets.
bool TImprimirCarne::ImprimirZOC()
{
    // Held in a local so that the data sets outlive the list built from them until ImprimeRel
    // returns.
    const auto conjuntos = AbrirConjuntosZOC(Identificacao, Referencial);
    return ImprimeRel(LayOut, ListaConjuntos(conjuntos), mdVisualizar, 0, -1, 1, QString(), 0, 2);
}

void TImprimirCarne::ImprimirGrade(const QString &cabecalho, int orientacao)
{
    // A search shown nowhere has no consultation to print: said, not
    // passed over in silence.
    if (!DxDBGrid)
        throw ERecusa(QStringLiteral("Imprimir"), QStringLiteral("Não há consulta na tela para imprimir."));
    // PrintGrid takes no orientation, so a negative value selects it: PONF passes -1 and lands
    // here, while IPTU passes 0, which goes on to PrintCxGrid.
    if (orientacao < 0)
        PrintGrid(*DxDBGrid, cabecalho, QString(), true, 30000);
    else
        PrintCxGrid(*DxDBGrid, cabecalho, QString(), true, 30000, orientacao);
}

void TImprimirCarne::ImprimeConsulta()
{
    ImprimirGrade(CabecalhoConsultaCarne(FModulo, Identificacao, IdentificacaoFmt), 1);
}

void TImprimirCarneIPTU::ImprimeConsulta()
{
    ImprimirGrade(CabecalhoConsultaIPTU(Identificacao, IdentificacaoFmt), 0);
}

void TImprimirCarnePONF::ImprimeConsulta()
{
    ImprimirGrade(CabecalhoConsultaPONF(Identificacao, IdentificacaoFmt), -1);
}

void TImprimirCarneDAVZ::ImprimeConsulta()
{
    ImprimirGrade(CabecalhoConsultaDAVZ(Identificacao), 0);
}

void TImprimirCarneDAV::ImprimeConsulta()
{
    ImprimirGrade(CabecalhoConsultaDAV(Referencial, FOrigem), 0);
}

void TImprimirCarneKOLT::ImprimeConsulta()
{
    ImprimirGrade(CabecalhoConsultaKOLT(RefDivida, IdentificacaoFmt), -1);
}

void TImprimirCarneWEXL::ImprimeConsulta()
{
    ImprimirGrade(CabecalhoConsultaWEXL(Identificacao, IdentificacaoFmt), 0);
}

std::unique_ptr<IImprimirCarne> NovoImprimirCarne(const QString &modulo, int origem)
{
    std::unique_ptr<IImprimirCarne> impressao;
    // Names are compared whole and case-sensitively, so "DAV" and "DAVZ" do not clash. A name not
    // listed gets the base printer, and origem matters to DAV alone.
    if (modulo == QStringLiteral("IPTU") || modulo == QStringLiteral("KRAZ"))
        impressao = std::make_unique<TImprimirCarneIPTU>();
    else if (modulo == QStringLiteral("PONF"))
        impressao = std::make_unique<TImprimirCarnePONF>();
    else if (modulo == QStringLiteral("DAVZ"))
        impressao = std::make_unique<TImprimirCarneDAVZ>();
    else if (modulo == QStringLiteral("DAV"))
        impressao = std::make_unique<TImprimirCarneDAV>(origem);
    else if (modulo == QStringLiteral("KOLT"))
        impressao = std::make_unique<TImprimirCarneKOLT>();
    else if (modulo == QStringLiteral("WEXL"))
        impressao = std::make_unique<TImprimirCarneWEXL>();
    else
        impressao = std::make_unique<TImprimirCarne>();
    // The name goes in as received, so a "KRAZ" printer is told "KRAZ" although it shares the IPTU
    // class.
    impressao->DefinirModulo(modulo);
    return impressao;
}
