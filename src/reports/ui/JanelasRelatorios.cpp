/*
 * Connects the report windows to the main window's dispatcher, which creates them by class name
 * through the lambdas registered here. It also registers two services with TFabrica, so that
 * callers reach them through an interface type rather than a window class. The inscription service
 * opens a report by its menu tag, finds the window in the dispatcher's MDI area and fills in its
 * inscription and module.
 */
#include "JanelasRelatorios.h"

#include "Despachante.h"
#include "frmRelLevantamentoDebitos.h"
#include "F_MaiorDevedor.h"
#include "F_RelDevedores.h"
#include "frmRelExtratoPagamento.h"
#include "F_Rel_Usuario.h"
#include "F_ZeqRelUsuario.h"
#include "frmRelInscricaoDivida.h"

#include "F_Principal.h"
#include "frmDeliberacao247.h"
#include "frmDevedoresSimplesNac.h"
#include "F_Aditamento.h"
#include "F_Baixas.h"
#include "F_Recebimento.h"
#include "F_TipoCarne1.h"
#include "frmDividasAgrupadasPorAno.h"
#include "F_CancPorPoeriodo.h"
#include "F_Relatorio_Divida.h"
#include "frmFiltroRelExecucoesOcorrencias.h"
#include "frmLancamentos.h"
#include "frmRelExecucoesPeriodo.h"
#include "frmRelNotificacaoDivida.h"

#include "Excecoes.h"
#include "JanelasAcoesDivida.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace janelasRelatorios {

// The open window of the given class in the dispatcher's area.
template <class TJanela>
TJanela *Aberta(TDespachante &despachante)
{
    // Returns the first match in the list's order. qobject_cast gives null for a widget of another
    // class and for a null widget, so both are passed over.
    for (QMdiSubWindow *sub : despachante.Area()->subWindowList())
        if (auto *janela = qobject_cast<TJanela *>(sub->widget()))
            return janela;
    return nullptr;
}

// The inscription typed and the module's item ticked, as the clerk would.
void Preencher(QLineEdit *inscricao, QButtonGroup *modulos, const QString &textoInscricao, const QString &modulo)
{
    // The inscription goes in before the module's click, so handlers run by the click already find
    // it in the field.
    inscricao->setText(textoInscricao);
    // click() emits clicked as a clerk's press would, which setChecked does not. A button already
    // checked is left alone, and a module name that equals no button's text leaves the choice as
    // it was.
    for (QAbstractButton *botao : modulos->buttons())
        if (botao->text() == modulo && !botao->isChecked())
            botao->click();
}

// TJanela must have the members edtProcuraInscricao and rgpModulo, and must be the class that the
// tag opens. With any other class Aberta finds no such window and nothing is filled in.
template <class TJanela>
void AbrirPreenchida(int tag, const QString &inscricao, const QString &modulo)
{
    // Without a dispatcher there is no area to open the report in, so the call ends with EAbortado
    // before anything is touched.
    TDespachante *despachante = Despachante();
    if (despachante == nullptr)
        throw EAbortado(QStringLiteral("Sem janela principal."));
    // The window is looked up in the area after this call. If none of the class is there, the
    // function returns without filling anything and without an error.
    despachante->AbreModulo(tag);
    if (TJanela *janela = Aberta<TJanela>(*despachante))
        Preencher(janela->edtProcuraInscricao, janela->rgpModulo, inscricao, modulo);
}

void AbrirRelatorioInscricao(TRelatorioInscricao relatorio, const QString &inscricao, const QString &modulo)
{
    // A value other than LevantamentoDebitos takes the second branch, so a new member of the
    // enumeration needs a branch of its own. The tag and the class in a call belong together and
    // must be changed together.
    if (relatorio == TRelatorioInscricao::LevantamentoDebitos)
        AbrirPreenchida<TfrmRelLevantamentoDebitos>(67, inscricao, modulo);
    else
        AbrirPreenchida<TfrmRelExtratoPagamento>(88, inscricao, modulo);
}

} // namespace janelasRelatorios

// Both registered functions work without a window instance: one is a free function, the other a
// static method. They can therefore be registered before any report window exists.
void RegistrarServicosRelatorios()
{
    // Opened preset from the debt register's print menu.
    TFabrica<IRelatorioInscricao>::RegistrarChamada(&janelasRelatorios::AbrirRelatorioInscricao);
    // The main window of a Rio de Janeiro municipality marks the audit
    // court's annexes in its menu.
    TFabrica<IPrepararDeliberacao247>::RegistrarChamada(&TfrmDeliberacao247::AlteraTagForm);
}

// Registration builds no window; a lambda creates a new one whenever it is called and passes dono
// on as its parent. The text is the lookup key and the compiler does not compare it with the
// class, so renaming a class means changing both.
void RegistrarJanelasRelatorios()
{
    RegistrarJanela(QStringLiteral("TfrmRelLevantamentoDebitos"),
                    [](QWidget *dono) { return new TfrmRelLevantamentoDebitos(dono); });
    RegistrarJanela(QStringLiteral("TfrmRelExtratoPagamento"),
                    [](QWidget *dono) { return new TfrmRelExtratoPagamento(dono); });
    RegistrarJanela(QStringLiteral("TF_RelDevedores"), [](QWidget *dono) { return new TF_RelDevedores(dono); });
    RegistrarJanela(QStringLiteral("TF_MaiorDevedor"), [](QWidget *dono) { return new TF_MaiorDevedor(dono); });
    // the quick reports and the inscription summary
    RegistrarJanela(QStringLiteral("TF_Rel_Usuario"), [](QWidget *dono) { return new TF_Rel_Usuario(dono); });
    RegistrarJanela(QStringLiteral("TF_ZeqRelUsuario"), [](QWidget *dono) { return new TF_ZeqRelUsuario(dono); });
    RegistrarJanela(QStringLiteral("TfrmRelInscricaoDivida"),
                    [](QWidget *dono) { return new TfrmRelInscricaoDivida(dono); });

    // The audit court's annexes and the Simples Nacional debtors.
    RegistrarJanela(QStringLiteral("TfrmDeliberacao247"), [](QWidget *dono) { return new TfrmDeliberacao247(dono); });
    RegistrarJanela(QStringLiteral("TfrmDevedoresSimplesNac"),
                    [](QWidget *dono) { return new TfrmDevedoresSimplesNac(dono); });

    // Receipts, debts to be filed, agreements by carnê type and amendments.
    RegistrarJanela(QStringLiteral("TF_Baixas"), [](QWidget *dono) { return new TF_Baixas(dono); });
    RegistrarJanela(QStringLiteral("TF_Recebimento"), [](QWidget *dono) { return new TF_Recebimento(dono); });
    RegistrarJanela(QStringLiteral("TfrmDividasAgrupadasPorAno"),
                    [](QWidget *dono) { return new TfrmDividasAgrupadasPorAno(dono); });
    RegistrarJanela(QStringLiteral("TF_TipoCarne1"), [](QWidget *dono) { return new TF_TipoCarne1(dono); });
    RegistrarJanela(QStringLiteral("TF_Aditamento"), [](QWidget *dono) { return new TF_Aditamento(dono); });

    // The period reports.
    RegistrarJanela(QStringLiteral("TF_Relatorio_Divida"), [](QWidget *dono) { return new TF_Relatorio_Divida(dono); });
    RegistrarJanela(QStringLiteral("TF_CancPorPoeriodo"), [](QWidget *dono) { return new TF_CancPorPoeriodo(dono); });
    RegistrarJanela(QStringLiteral("TfrmRelExecucoesPeriodo"),
                    [](QWidget *dono) { return new TfrmRelExecucoesPeriodo(dono); });
    RegistrarJanela(QStringLiteral("TfrmFiltroRelExecucoesOcorrencias"),
                    [](QWidget *dono) { return new TfrmFiltroRelExecucoesOcorrencias(dono); });
    RegistrarJanela(QStringLiteral("TfrmLancamentos"), [](QWidget *dono) { return new TfrmLancamentos(dono); });
    RegistrarJanela(QStringLiteral("TfrmRelNotificacaoDivida"),
                    [](QWidget *dono) { return new TfrmRelNotificacaoDivida(dono); });
}
