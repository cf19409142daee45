/*
 * Binds a grid to the dictionary engine's grid data set and looks after its column layout. The
 * constructor sets the grid up once and passes its title clicks to the engine as the new order.
 * Montar has to run after each activation, because it takes the columns and their sort sources
 * from the data set open at that moment. Two files per window hold the layouts: Montar rewrites
 * the designed one on each run, while the clerk's is written here only by RestaurarOriginal and
 * SalvarConfiguracao.
 */
#include "GradeDicionario.h"

#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "LayoutGrade.h"
#include "MenuGrade.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>

namespace {

const QString graded_Secao = QStringLiteral("Grade");
constexpr int graded_LimiteItensMenu = 20;

} // namespace

// The grid is the parent, so this object is deleted with it. The dictionary is held by reference
// and must still exist when a title is clicked.
TGradeDicionario::TGradeDicionario(TDicionario_Dados &dicionario, TGradeKolt &grade, const QString &nomeJanela)
    : QObject(&grade)
    , FDicionario(dicionario)
    , FGrade(&grade)
    , FNomeJanela(nomeJanela)
{
    PadronizaCxGridDBTableView(&grade);
    // The clerk's layout is written from the header menu only, never by
    // the window's automatic save on closing.
    grade.setProperty("Tag", -1);
    grade.horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grade.horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &TGradeDicionario::MostrarMenuCabecalho);
    connect(&grade, &TGradeKolt::OrdemMudou, this, [this](const QString &ordem) { FDicionario.SetOrder(ordem); });
}

// For a window named Janela the files are JanelacxDEF.ini (designed) and Janelacx.ini (the
// clerk's), so windows with the same object name share their layouts.
QString TGradeDicionario::ArquivoPadrao() const
{
    return QFileInfo(ArquivoLayoutGrades()).absolutePath() + QLatin1Char('/') + FNomeJanela + QStringLiteral("cxDEF.ini");
}

QString TGradeDicionario::ArquivoUsuario() const
{
    return QFileInfo(ArquivoLayoutGrades()).absolutePath() + QLatin1Char('/') + FNomeJanela + QStringLiteral("cx.ini");
}

void TGradeDicionario::Montar()
{
    TConjuntoDados *dados = FDicionario.GridDataSet();
    if (!FGrade || !dados)
        return;
    FGrade->setModel(dados);
    // Columns in dictionary order.
    QHeaderView *cabecalho = FGrade->horizontalHeader();
    const QStringList colunas = FDicionario.Grade()->ColunasGrade;
    for (int i = 0; i < colunas.size(); ++i) {
        // A column the data set lacks gives a negative index and is skipped. The visual index is
        // asked for at each step because the earlier moves have shifted the sections.
        const int coluna = FGrade->IndiceColuna(colunas.at(i));
        if (coluna >= 0)
            cabecalho->moveSection(cabecalho->visualIndex(coluna), i);
    }
    // Title clicks order the query: a column by its own name, a
    // description column by its place in the select list.
    FGrade->DefinirOrdemSQL(FDicionario.GetOrder());
    for (const TCampo &campo : dados->Campos()) {
        QString origem = QStringLiteral("A.") + campo.Nome;
        if (campo.Nome.endsWith(u'L', Qt::CaseInsensitive)) {
            // CIDADEL is ordered by the place of CIDADE's description (LookupOrd 5 gives "5"). A
            // plain field that merely ends in L finds no such lookup and keeps "A." and its name.
            const FieldRecord *codigo = FDicionario.GetFieldDef(campo.Nome.chopped(1));
            if (codigo && codigo->LookupOrd > 0)
                origem = QString::number(codigo->LookupOrd);
        }
        FGrade->DefinirOrigemCampo(campo.Nome, origem);
    }
    // The designed layout is kept, then the clerk's restored; a layout
    // that cannot be written or read leaves the grid as it is.
    try {
        // Saving must come before loading; the other way round, the clerk's layout would be stored
        // as the designed one.
        FGrade->SalvarLayout(ArquivoPadrao(), graded_Secao);
        FGrade->CarregarLayout(ArquivoUsuario(), graded_Secao);
    } catch (const EKoltErro &) {
    }
}

void TGradeDicionario::RestaurarOriginal()
{
    if (!FGrade)
        return;
    try {
        // The restored layout is also saved as the clerk's, or the next Montar would bring the old
        // one back. When the load throws, the clerk's file is left untouched.
        FGrade->CarregarLayout(ArquivoPadrao(), graded_Secao);
        FGrade->SalvarLayout(ArquivoUsuario(), graded_Secao);
    } catch (const EKoltErro &) {
    }
}

void TGradeDicionario::SalvarConfiguracao()
{
    if (!FGrade)
        return;
    try {
        FGrade->SalvarLayout(ArquivoUsuario(), graded_Secao);
    } catch (const EKoltErro &) {
    }
}

void TGradeDicionario::AcrescentarItensCabecalho(QMenu &menu)
{
    // The items are counted before adding, so a menu of 19 still gets the separator and both
    // items.
    if (menu.actions().size() >= graded_LimiteItensMenu)
        return;
    menu.addSeparator()->setObjectName(QStringLiteral("mniSepMenu"));
    connect(menu.addAction(QStringLiteral("Restaurar configuração original")), &QAction::triggered, this,
            &TGradeDicionario::RestaurarOriginal);
    connect(menu.addAction(QStringLiteral("Salvar configuração")), &QAction::triggered, this,
            &TGradeDicionario::SalvarConfiguracao);
}

void TGradeDicionario::MostrarMenuCabecalho(const QPoint &ponto)
{
    if (!FGrade)
        return;
    QMenu menu(FGrade);
    AcrescentarItensCabecalho(menu);
    menu.exec(FGrade->horizontalHeader()->mapToGlobal(ponto));
}
