/*
 * Builds a panel that shows what one process owes and has paid in court expenses, above the list
 * of its occurrences. Montar creates the widgets once; FrameOn then fills them for a given process
 * and may be called again for another. The list is an embedded TFrameTramitacoes, which does the
 * adding, editing and deleting itself. This panel takes over the clicks of its three change
 * buttons so that it learns whether the list changed, and then recomputes just the occurrences'
 * box, leaving the other three as FrameOn wrote them.
 */
#include "FrameDespesasJudiciais.h"

#include "AcaoJanela.h"
#include "FrameTramitacoes.h"
#include "FuncoesTexto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frameDespesas {

// Makes a read-only box sized for the three lines that PreencherValores writes. The height follows
// the font: with a line spacing of 16 pixels it is 16 * 3 + 14 = 62.
QPlainTextEdit *Caixa(QWidget *pai, const char *nome)
{
    auto *caixa = new QPlainTextEdit(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setReadOnly(true);
    caixa->setFixedHeight(caixa->fontMetrics().lineSpacing() * 3 + 14);
    return caixa;
}

} // namespace frameDespesas

TFrameDespesasJudiciais::TFrameDespesasJudiciais(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("FrameDespesasJudiciais"));
    Montar();
}

// Runs once, from the constructor. The embedded frame has to exist before its buttons can be given
// new tooltips and handlers here.
void TFrameDespesasJudiciais::Montar()
{
    using frameDespesas::Caixa;
    lblProcesso = new QLabel(this);
    lblProcesso->setObjectName(QStringLiteral("lblProcesso"));
    lblContribuinte = new QLabel(this);
    lblContribuinte->setObjectName(QStringLiteral("lblContribuinte"));
    auto *identificacao = new QGridLayout;
    identificacao->addWidget(new QLabel(QStringLiteral("Processo Nº:"), this), 0, 0);
    identificacao->addWidget(lblProcesso, 0, 1);
    identificacao->addWidget(new QLabel(QStringLiteral("Contribuinte:"), this), 1, 0);
    identificacao->addWidget(lblContribuinte, 1, 1);
    identificacao->setColumnStretch(1, 1);

    mmValorAtual = Caixa(this, "mmValorAtual");
    mmGare = Caixa(this, "mmGare");
    mmHonorarios = Caixa(this, "mmHonorarios");
    mmTramitacoes = Caixa(this, "mmTramitacoes");
    auto *valores = new QGridLayout;
    const QList<std::pair<QString, QPlainTextEdit *>> caixas = {{QStringLiteral("Valor atual do processo:"), mmValorAtual},
                                                                {QStringLiteral("Valor da GARE:"), mmGare},
                                                                {QStringLiteral("Valor dos Honorários:"), mmHonorarios},
                                                                {QStringLiteral("Valor das Tramitações:"), mmTramitacoes}};
    // Each pair fills one grid column, with the caption in row 0 and its box in row 1, so the
    // order of the list is the order on screen.
    for (int coluna = 0; coluna < caixas.size(); ++coluna) {
        valores->addWidget(new QLabel(caixas.at(coluna).first, this), 0, coluna);
        valores->addWidget(caixas.at(coluna).second, 1, coluna);
    }

    auto *grupo = new QGroupBox(QStringLiteral(" Tramitações do Processo:"), this);
    FrameTramitacoes = new TFrameTramitacoes(grupo);
    auto *dentro = new QVBoxLayout(grupo);
    dentro->addWidget(FrameTramitacoes);
    FrameTramitacoes->btnNovo->setToolTip(QStringLiteral("Inclui Despesa"));
    FrameTramitacoes->btnEditar->setToolTip(QStringLiteral("Edita Despesa Selecionada"));
    FrameTramitacoes->btnExcluir->setToolTip(QStringLiteral("Exclui Despesa Selecionada"));
    FrameTramitacoes->btnFechar->setToolTip(QStringLiteral("Fecha Tela"));
    FrameTramitacoes->btnImprimir->setToolTip(QStringLiteral("Imprimi Informações do Grid"));

    // The list's change buttons also rewrite the court costs' box.
    for (QPushButton *botao : {FrameTramitacoes->btnNovo, FrameTramitacoes->btnEditar, FrameTramitacoes->btnExcluir})
        disconnect(botao, &QPushButton::clicked, FrameTramitacoes, nullptr);
    // The disconnect above matters because the embedded frame wires these same buttons in its own
    // constructor; with both connections alive one click would run the action twice. The handlers
    // call the frame's public actions and pass their answer to TramitacoesMudaram. A refusal
    // thrown by the action ends in ExecutarAcao, so the box is then left untouched.
    connect(FrameTramitacoes->btnNovo, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { TramitacoesMudaram(FrameTramitacoes->btnNovoClick()); }); });
    connect(FrameTramitacoes->btnEditar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { TramitacoesMudaram(FrameTramitacoes->btnEditarClick()); }); });
    connect(FrameTramitacoes->btnExcluir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { TramitacoesMudaram(FrameTramitacoes->btnExcluirClick()); }); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(identificacao);
    layout->addLayout(valores);
    layout->addWidget(grupo, 1);
}

// Loads the list first, then the identification and the four boxes, all from the same process id.
// There is no error handling here, so a failure reaches the caller, and whatever had not yet been
// filled keeps its former content.
void TFrameDespesasJudiciais::FrameOn(int AReferencial, bool AGerencia, bool ABotoes)
{
    FrameTramitacoes->FrameOn(AReferencial, AGerencia, ABotoes);
    const TIdentificacaoProcesso identificacao = IdentificacaoProcesso(AReferencial);
    lblProcesso->setText(identificacao.Numero);
    lblContribuinte->setText(identificacao.Contribuinte);
    const TDespesasProcesso despesas = DespesasProcesso(AReferencial);
    PreencherValores(mmValorAtual, despesas.Atual);
    PreencherValores(mmGare, despesas.Gare);
    PreencherValores(mmHonorarios, despesas.Honorarios);
    PreencherValores(mmTramitacoes, despesas.Tramitacoes);
}

// Replaces the whole text of the box. The three values go to a single arg call, which keeps a
// value's own text from being taken for a later placeholder.
void TFrameDespesasJudiciais::PreencherValores(QPlainTextEdit *caixa, const TQuadroValores &valores)
{
    caixa->setPlainText(QStringLiteral("Devido: %1\nPago: %2\nTotal: %3")
                            .arg(ValorEmTexto(valores.Devido), ValorEmTexto(valores.Pago),
                                 ValorEmTexto(valores.Total)));
}

// Uses the Referencial kept by the embedded frame, so the totals belong to the process the list is
// showing. A cancelled dialog gives false and costs no query.
void TFrameDespesasJudiciais::TramitacoesMudaram(bool mudou)
{
    if (mudou)
        PreencherValores(mmTramitacoes, TotaisTramitacoes(FrameTramitacoes->Referencial));
}

#include "moc_FrameDespesasJudiciais.cpp"
