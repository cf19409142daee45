// The taxpayer register's links page ("&Vínculos do Contribuinte") and its
// print button: the list, the registration sheets of the listed persons
// and the spreadsheet export.

#include "frmCadPessoaContribuinte.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "FichaCadastralPessoa.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "MenuGrade.h"
#include "VinculosContribuinte.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The standard top margin of a grid printout (thousandths of a millimetre).
constexpr int cadpesvinc_MargemSuperior = 30000;

// A registered IImpressaoFichaContribuinte takes over the printing; without one the built-in
// report does it. Both receive the same title, statement and bound values, so they cover the same
// persons.
bool cadpesvinc_ImprimirFicha(const QString &titulo, const QString &sentenca, const QHash<QString, QVariant> &valores)
{
    if (TFabrica<IImpressaoFichaContribuinte>::Registrada())
        return TFabrica<IImpressaoFichaContribuinte>::Criar()->Executar(titulo, sentenca, valores, true);
    return TrelFichaCadastralPessoa::Imprimir(titulo, sentenca, valores, true);
}

} // namespace

void TfrmCadPessoaContribuinte::CriarPaginaVinculos()
{
    // Created before the grid, which shows its data set directly. The view does not own its model,
    // so FVinculos has to live as long as the grid is in use.
    FVinculos = std::make_unique<TVinculosContribuinte>();

    pnlPessoaVinculo = new QLabel(tsVinculos);
    pnlPessoaVinculo->setObjectName(QStringLiteral("pnlPessoaVinculo"));
    pnlPessoaVinculo->setFrameShape(QFrame::StyledPanel);
    QFont negrito = pnlPessoaVinculo->font();
    negrito.setBold(true);
    pnlPessoaVinculo->setFont(negrito);

    auto *linhaGrupos = new QHBoxLayout;
    for (const TGrupoVinculo &grupo : GruposVinculo()) {
        auto *caixa = new QGroupBox(grupo.Titulo, tsVinculos);
        auto *itens = new QVBoxLayout(caixa);
        for (const TItemVinculo &item : grupo.Itens) {
            auto *marca = new QCheckBox(item.Item, caixa);
            // The number of the link type travels with the box as a property.
            // btnPesquisarVinculosClick reads it back by the same name, so the list of links can
            // change without changing the search.
            marca->setProperty("tipo", item.Tipo);
            itens->addWidget(marca);
            chkVinculos.append(marca);
        }
        // Keeps the boxes at the top when the groups beside each other have different numbers of
        // items.
        itens->addStretch(1);
        linhaGrupos->addWidget(caixa);
    }
    btnPesquisarVinculos = new QPushButton(QStringLiteral("&Pesquisar"), tsVinculos);
    btnPesquisarVinculos->setObjectName(QStringLiteral("btnPesquisarVinculos"));
    btnPesquisarVinculos->setIcon(IconePadrao(37));
    auto *colunaBotao = new QVBoxLayout;
    colunaBotao->addStretch(1);
    colunaBotao->addWidget(btnPesquisarVinculos);
    linhaGrupos->addLayout(colunaBotao);

    grdVinculos = new TGradeKolt(tsVinculos);
    grdVinculos->setObjectName(QStringLiteral("grdVinculos"));
    grdVinculos->setModel(&FVinculos->Dados());
    grdVinculos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVinculos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The value is the one column left beside the groups: it takes the width.
    grdVinculos->horizontalHeader()->setStretchLastSection(true);
    // Rows are grouped by module and, within it, by link description; btnPesquisarVinculosClick
    // opens the groups after each search.
    grdVinculos->DefinirAgrupamento({{QStringLiteral("MODULO")}, {QStringLiteral("DS_VINCULO")}});
    PadronizaCxGridDBTableView(grdVinculos);

    auto *pagina = new QVBoxLayout(tsVinculos);
    pagina->addWidget(pnlPessoaVinculo);
    pagina->addLayout(linhaGrupos);
    pagina->addWidget(grdVinculos, 1);

    mnuImprimir = new QMenu(btnImprimir);
    mnuImprimir->setObjectName(QStringLiteral("mnuImprimir"));
    mniListagem = mnuImprimir->addAction(QStringLiteral("&Listagem"));
    mniFicha = mnuImprimir->addAction(QStringLiteral("&Ficha Cadastral"));
    mniExportar = mnuImprimir->addAction(QStringLiteral("&Exportar Listagem (Excel)"));

    connect(btnPesquisarVinculos, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnPesquisarVinculosClick(); }); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }); });
    connect(mniListagem, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { mniListagemClick(); }); });
    connect(mniFicha, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { mniFichaClick(); }); });
    connect(mniExportar, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { Expostar1Click(); }); });
}

void TfrmCadPessoaContribuinte::PrepararVinculo()
{
    // Results of the person shown before are dropped at once, so the label and the grid can't
    // speak of different persons. Nothing is searched until the user asks for it.
    FVinculos->Fechar();
    const TConjuntoDados &lista = FPesquisa->Lista();
    // For id 15 the text is "   15 - " followed by the name. The leading spaces are a margin on
    // screen, and btnImprimirClick trims them for the printed title.
    pnlPessoaVinculo->setText(listaVazia() ? QString()
                                           : QStringLiteral("   %1 - %2")
                                                 .arg(lista.Valor(QStringLiteral("ID_PESSOA")).toInt())
                                                 .arg(lista.Valor(QStringLiteral("NOME_RAZAO")).toString().trimmed()));
    for (QCheckBox *marca : chkVinculos)
        marca->setChecked(true);
}

void TfrmCadPessoaContribuinte::btnPesquisarVinculosClick()
{
    // A set, so two boxes with the same type count once.
    QSet<int> marcados;
    for (const QCheckBox *marca : chkVinculos) {
        if (marca->isChecked())
            marcados.insert(marca->property("tipo").toInt());
    }
    // Kept in a member because btnImprimirClick prints these names under the title. It is replaced
    // before the check below, so a search without a marked box empties it as well.
    listaVinculos = MontarListaVinculos(marcados);
    if (listaVinculos.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Vínculos do Contribuinte"),
                            QStringLiteral("Selecione ao menos um dos vínculos para pesquisar!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (listaVazia())
        return;
    FVinculos->Pesquisar(FPesquisa->Lista().Valor(QStringLiteral("ID_PESSOA")).toInt(), listaVinculos);
    grdVinculos->ExpandirTudo();
}

void TfrmCadPessoaContribuinte::btnImprimirClick()
{
    // The links page has one thing to print and prints it directly. Other pages open the menu,
    // placed just below the button by using its height as the offset.
    if (pgcPrincipal->currentWidget() == tsVinculos) {
        PrintCxGrid(*grdVinculos, QStringLiteral("Vínculos do contribuinte ") + pnlPessoaVinculo->text().trimmed(),
                    CommaTextNames(listaVinculos, QStringLiteral("\r\n")), true, cadpesvinc_MargemSuperior, 0);
        return;
    }
    mnuImprimir->popup(btnImprimir->mapToGlobal(QPoint(0, btnImprimir->height())));
}

void TfrmCadPessoaContribuinte::mniListagemClick()
{
    PrintGrid(*dxgContribuinte, QStringLiteral("Listagem de Contribuintes"), QString(), true,
              cadpesvinc_MargemSuperior);
}

void TfrmCadPessoaContribuinte::mniFichaClick()
{
    TConjuntoDados &lista = FPesquisa->Lista();
    // A list that was never opened has no statement to reuse. One that is open but empty passes
    // this test and goes on to the report.
    if (!lista.Ativo())
        return;
    // The statement the list was opened with, its filters in force, and
    // the values bound to it: the sheets cover exactly the listed persons.
    const QString sentenca = lista.SQL();
    const QHash<QString, QVariant> valores = ValoresDaSentenca(lista);
    // Keeps the controls bound to the list quiet until the method ends. It must stay a named
    // variable: an unnamed temporary would be destroyed on this same line, before the printing
    // starts.
    TControlesDesabilitados parados(lista);
    cadpesvinc_ImprimirFicha(QStringLiteral("Ficha Cadastral de Pessoas"), sentenca, valores);
}

void TfrmCadPessoaContribuinte::Expostar1Click()
{
    // Exports the taxpayer list, like mniListagemClick prints it, and not the links grid.
    ExportaCxGrid(*dxgContribuinte, false, QStringLiteral("XLS"));
}
