#include "GradeRelatorioUsuario.h"

#include "CamposDicionario.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "SQLRelatorioUsuario.h"

#include <QColor>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace graderel {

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
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

void LigarExpansaoGrupos(TGradeKolt &grade, QToolButton *&expandir, QToolButton *&retrair, QWidget *pai,
                         std::function<void()> depois)
{
    expandir = graderel::BotaoGrupo(pai, QStringLiteral("btnExpandir"), QStringLiteral("+"),
                                    QStringLiteral("Expandir todos os grupos"));
    retrair = graderel::BotaoGrupo(pai, QStringLiteral("btnRetrair"), QStringLiteral("-"),
                                   QStringLiteral("Retrair todos os grupos"));
    TGradeKolt *g = &grade;
    auto expandido = std::make_shared<bool>(false);
    QObject::connect(g, &TGradeKolt::AgrupamentoMudou, g, [g, expandido, depois] {
        *expandido = !*expandido;
        if (*expandido)
            g->ExpandirTudo();
        else
            g->RetrairTudo();
        if (depois)
            depois();
    });
    QObject::connect(expandir, &QToolButton::clicked, g, [g] {
        g->ExpandirTudo();
        g->setFocus();
    });
    QObject::connect(retrair, &QToolButton::clicked, g, [g] {
        g->RetrairTudo();
        g->setFocus();
    });
}

void DesenharCamposDicionario(TGradeKolt &grade, const QStringList &colunasTexto,
                              std::function<const TCampoDicionario *(int linha)> campo)
{
    grade.DefinirCorLinha([campo](int linha) {
        const TCampoDicionario *c = campo(linha);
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
            estilo.Negrito = c->Selecionar && !graderel::SemValor(*c);
            if (graderel::SemValor(*c))
                estilo.Texto = QColor(Qt::black);
            return estilo;
        });
    }
}

void MostrarColunasRelatorio(TGradeKolt &grade, TConjuntoDados &dados, const TSentencaRelatorio &sentenca)
{
    QHeaderView *cabecalho = grade.horizontalHeader();
    for (int c = 0; c < dados.Campos().size(); ++c)
        grade.setColumnHidden(c, true);
    for (int i = 0; i < sentenca.Colunas.size(); ++i) {
        const TColunaRelatorio &coluna = sentenca.Colunas.at(i);
        const int indice = dados.IndiceCampo(coluna.Nome);
        if (indice < 0)
            continue;
        dados.DefinirRotulo(dados.Campos().at(indice).Nome, coluna.Rotulo);
        grade.setColumnHidden(indice, coluna.Oculta);
        cabecalho->moveSection(cabecalho->visualIndex(indice), i);
    }
    for (int c = 0; c < dados.Campos().size(); ++c)
        grade.DefinirPersonalizavel(c, !grade.isColumnHidden(c));
    grade.resizeColumnsToContents();
}

QStringList ColunasVisiveis(const TGradeKolt &grade)
{
    QStringList colunas;
    const QHeaderView *cabecalho = grade.horizontalHeader();
    for (int visual = 0; visual < cabecalho->count(); ++visual) {
        const int indice = cabecalho->logicalIndex(visual);
        if (!grade.isColumnHidden(indice))
            colunas.append(grade.NomeColuna(indice));
    }
    return colunas;
}
