/*
 * Gives the user report windows their shared buttons, grids and filter hand-over. A result grid is
 * created with its grouping panel and filter row, then wired so that changes in either one expand
 * or retract the groups. Once a statement's data is there, its column list decides which grid
 * columns show, under which label and in what order, and the visible ones can be read back in
 * screen order. The filter's text, condition and XML are copied between the filter composer and
 * the maintenance window in both directions.
 */
#include "GradeRelatorioUsuario.h"

#include "CamposDicionario.h"
#include "ConjuntoDados.h"
#include "F_Rel_Usuario_Arquivar.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "LinhaFiltroGrade.h"
#include "RelatorioRapido.h"
#include "SQLRelatorioUsuario.h"
#include "ServicosDicionario.h"

#include <QAbstractItemView>
#include <QColor>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <utility>

namespace graderel {

// Row backgrounds for fields that SemValor accepts: the first while unmarked, the second once
// marked.
const QColor CorSemValor(233, 233, 233);
const QColor CorSemValorMarcado(173, 201, 252);

QToolButton *BotaoGrupo(QWidget *pai, const QString &nome, const QString &texto, const QString &dica)
{
    auto *botao = new QToolButton(pai);
    botao->setObjectName(nome);
    botao->setText(texto);
    botao->setToolTip(dica);
    return botao;
}

// A field whose value is described elsewhere (not an execution field).
bool SemValor(const TCampoDicionario &campo)
{
    return !campo.PossuiVal && campo.Tipo == 0;
}

} // namespace graderel

QPushButton *NovoBotaoRelatorio(QWidget *pai, const QString &texto, const QString &nome, const QString &dica,
                                int imagem)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    botao->setToolTip(dica);
    // A negative number leaves the button without an image; the Filtro button passes -1 because it
    // sets its own icon afterwards.
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

QPushButton *NovoBotaoRelatorio(QWidget *pai, TBotaoRelatorio botao)
{
    switch (botao) {
    case TBotaoRelatorio::Arquivo:
        return NovoBotaoRelatorio(pai, QStringLiteral("&Arquivo"), QStringLiteral("VBB_Arquivo"),
                                  QStringLiteral("repositório de Relatórios"), 5);
    case TBotaoRelatorio::Exportar:
        return NovoBotaoRelatorio(pai, QStringLiteral("&Exportar"), QStringLiteral("BT_Exportar"),
                                  QStringLiteral("Exportar relatorio para o Excel"), 23);
    case TBotaoRelatorio::Filtro: {
        QPushButton *filtro = NovoBotaoRelatorio(pai, QStringLiteral("Fi&ltrar"), QStringLiteral("VBB_Filtro"),
                                                 QStringLiteral("Filtro do Relatório"), -1);
        filtro->setIcon(IconeFiltro(0));
        return filtro;
    }
    case TBotaoRelatorio::Imprimir:
        return NovoBotaoRelatorio(pai, QStringLiteral("I&mprimir"), QStringLiteral("VBB_Imprimir"),
                                  QStringLiteral("Impressão de Relatórios"), 32);
    case TBotaoRelatorio::Fechar:
        return NovoBotaoRelatorio(pai, QStringLiteral("&Fechar"), QStringLiteral("VBB_Fechar"),
                                  QStringLiteral("Fecha o formulário"), 24);
    }
    return nullptr;
}

TGradeKolt *NovaGradeResultado(QWidget *pagina, const QString &nome, QToolButton *&expandir, QToolButton *&retrair,
                               std::function<void()> depois)
{
    auto *grade = new TGradeKolt(pagina);
    grade->setObjectName(nome);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->DefinirPainelAgrupamento(true);
    grade->DefinirLinhaFiltro(true);
    // LigarExpansaoGrupos asks for the filter row once, while connecting, so the row has to be
    // turned on before this call or its changes would not reach the groups.
    LigarExpansaoGrupos(*grade, expandir, retrair, pagina, std::move(depois));
    return grade;
}

// Creates the two buttons as children of pai and returns them through the references without
// placing them in a layout. The optional depois runs after a grouping or filter change has been
// handled, not after a click on either button.
void LigarExpansaoGrupos(TGradeKolt &grade, QToolButton *&expandir, QToolButton *&retrair, QWidget *pai,
                         std::function<void()> depois)
{
    expandir = graderel::BotaoGrupo(pai, QStringLiteral("btnExpandir"), QStringLiteral("+"),
                                    QStringLiteral("Expandir todos os grupos"));
    retrair = graderel::BotaoGrupo(pai, QStringLiteral("btnRetrair"), QStringLiteral("-"),
                                   QStringLiteral("Retrair todos os grupos"));
    TGradeKolt *g = &grade;
    // The lambda below is copied into each connection, so the flag lives behind a shared pointer:
    // grouping and filter changes then flip the same value. It starts false, so the first change
    // expands the groups, the second retracts them, and so on.
    auto expandido = std::make_shared<bool>(false);
    const auto alternar = [g, expandido, depois] {
        *expandido = !*expandido;
        if (*expandido)
            g->ExpandirTudo();
        else
            g->RetrairTudo();
        if (depois)
            depois();
    };
    QObject::connect(g, &TGradeKolt::AgrupamentoMudou, g, alternar);
    if (TLinhaFiltroGrade *filtro = g->LinhaFiltro())
        QObject::connect(filtro, &TLinhaFiltroGrade::Mudou, g, alternar);
    // The grid is the context object, so the connection ends with it and the captured pointer is
    // not used after the grid is gone, even if the button lives longer. Focus goes back to the
    // grid so the keyboard keeps working there after the click.
    QObject::connect(expandir, &QToolButton::clicked, g, [g] {
        g->ExpandirTudo();
        g->setFocus();
    });
    QObject::connect(retrair, &QToolButton::clicked, g, [g] {
        g->RetrairTudo();
        g->setFocus();
    });
}

// Sets a colour rule for rows and a style rule for the cells of colunasTexto. Both keep a copy of
// campo and call it later, so whatever it captures must stay valid as long as the grid holds the
// rules. A null field leaves the row and its cells with the default look.
void DesenharCamposDicionario(TGradeKolt &grade, const QStringList &colunasTexto,
                              std::function<const TCampoDicionario *(int linha)> campo)
{
    grade.DefinirCorLinha([campo](int linha) {
        const TCampoDicionario *c = campo(linha);
        // An invalid QColor stands for no colour of its own, so ordinary fields keep the grid's
        // background whether marked or not.
        if (!c || !graderel::SemValor(*c))
            return QColor();
        return c->Selecionar ? graderel::CorSemValorMarcado : graderel::CorSemValor;
    });
    for (const QString &coluna : colunasTexto) {
        grade.DefinirRegraCelula(coluna, [campo](int linha) {
            TEstiloCelula estilo;
            const TCampoDicionario *c = campo(linha);
            if (!c)
                return estilo;
            // Bold shows the mark on fields that have a value; for the others the background
            // already shows it, and their text is set to black against that fixed light colour.
            estilo.Negrito = c->Selecionar && !graderel::SemValor(*c);
            if (graderel::SemValor(*c))
                estilo.Texto = QColor(Qt::black);
            return estilo;
        });
    }
}

// Expects the grid's columns to match the data set's fields index by index, since an index found
// in dados is used directly on the grid.
void MostrarColunasRelatorio(TGradeKolt &grade, TConjuntoDados &dados, const TSentencaRelatorio &sentenca)
{
    QHeaderView *cabecalho = grade.horizontalHeader();
    // Everything is hidden first, so a field the statement does not list stays out of sight.
    for (int c = 0; c < dados.Campos().size(); ++c)
        grade.setColumnHidden(c, true);
    for (int i = 0; i < sentenca.Colunas.size(); ++i) {
        const TColunaRelatorio &coluna = sentenca.Colunas.at(i);
        const int indice = dados.IndiceCampo(coluna.Nome);
        if (indice < 0)
            continue;
        dados.DefinirRotulo(dados.Campos().at(indice).Nome, coluna.Rotulo);
        grade.setColumnHidden(indice, coluna.Oculta);
        // moveSection works on visual positions, while the logical index stays tied to the field.
        // With fields A, B, C and a statement listing C, A, the first pass moves C from 2 to 0,
        // giving C, A, B; the second finds A already at 1, and B stays hidden at the end.
        cabecalho->moveSection(cabecalho->visualIndex(indice), i);
    }
    // Runs after the loop because it reads the final hidden state: columns hidden here, including
    // those the statement marks Oculta, are not offered for customising.
    for (int c = 0; c < dados.Campos().size(); ++c)
        grade.DefinirPersonalizavel(c, !grade.isColumnHidden(c));
    grade.resizeColumnsToContents();
}

QStringList ColunasVisiveis(const TGradeKolt &grade)
{
    QStringList colunas;
    const QHeaderView *cabecalho = grade.horizontalHeader();
    for (int visual = 0; visual < cabecalho->count(); ++visual) {
        // Walking visual positions and translating each to its logical index makes the names
        // follow the order on screen, including columns moved since the report was opened.
        const int indice = cabecalho->logicalIndex(visual);
        if (!grade.isColumnHidden(indice))
            colunas.append(grade.NomeColuna(indice));
    }
    return colunas;
}

// A null construtor leaves the window's fields as they are.
void EntregarFiltro(TF_Rel_Usuario_Arquivar &janela, const TConstrutorDeFiltro *construtor)
{
    if (!construtor)
        return;
    janela.LinhaApres = construtor->LinhaApres;
    janela.Filtro = construtor->LinhaRetornoSQL;
    janela.XMLFiltro = construtor->XMLFiltro;
}

// The reverse of EntregarFiltro, for a report that was loaded. The condition comes as its own
// parameter and not from relatorio, and it fills both LinhaRetornoSQL and Resultado so the two
// agree.
void DevolverFiltro(TConstrutorDeFiltro *construtor, const TRelatorioCarregado &relatorio, const QString &condicao)
{
    if (!construtor)
        return;
    construtor->LinhaApres = relatorio.Relatorio.TextoFiltro;
    construtor->LinhaRetornoSQL = condicao;
    construtor->Resultado = condicao;
    construtor->XMLFiltro = relatorio.Relatorio.XMLFiltro;
}
