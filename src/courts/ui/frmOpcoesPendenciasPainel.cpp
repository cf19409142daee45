/*
 * Lets the clerk decide how a batch of pending cases is to be resolved and then runs the
 * resolution. The constructor turns the pendencies into suggested actions, one grid row each with
 * a profile box, and builds four groups of check boxes whose toggles all lead to AtualizarOpcoes.
 * Opcoes gathers boxes, reminder and profiles into one value, which serves both the explanatory
 * texts and the run itself. Confirmar hands that value to the resolver, shows what could not be
 * resolved and closes the window as accepted. AbrirOpcoes wraps all this in one modal call.
 */
#include "frmOpcoesPendenciasPainel.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "ControleProgressoJanela.h"
#include "Dialogos.h"
#include "ImagensPadrao.h"
#include "frmIntimacoesPrazo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
namespace frmopcoespendencias {

// Appends the boxes to caixas in the order of itens, and that position is their meaning from then
// on: ValorTres, ValorDois and AtualizarOpcoes reach them by index. Reordering the texts of a
// group therefore changes what each box stands for. The label comes back through texto, empty
// until AtualizarOpcoes fills it.
QGroupBox *Grupo(QWidget *pai, const QString &titulo, const QStringList &itens, QList<QCheckBox *> &caixas,
                 QLabel *&texto)
{
    auto *grupo = new QGroupBox(titulo, pai);
    auto *layout = new QVBoxLayout(grupo);
    for (const QString &item : itens) {
        auto *caixa = new QCheckBox(item, grupo);
        caixa->setChecked(true);
        caixas << caixa;
        layout->addWidget(caixa);
    }
    texto = new QLabel(grupo);
    texto->setWordWrap(true);
    QFont italico = texto->font();
    italico.setItalic(true);
    texto->setFont(italico);
    layout->addWidget(texto);
    return grupo;
}

// Needs a group of at least three boxes, since at() does not accept an index out of range; groups
// of two go through ValorDois.
int ValorTres(const QList<QCheckBox *> &c)
{
    return TResolucaoPendencias::ValorTresItens(c.at(0)->isChecked(), c.at(1)->isChecked(), c.at(2)->isChecked());
}

int ValorDois(const QList<QCheckBox *> &c)
{
    return TResolucaoPendencias::ValorDoisItens(c.at(0)->isChecked(), c.at(1)->isChecked());
}

} // namespace frmopcoespendencias
} // namespace

TfrmOpcoesPendenciasPainel::TfrmOpcoesPendenciasPainel(const QList<TPendenciaResolver> &pendencias, int selecionadas,
                                                       int procurador, TServicosPeticionamento servicos, QWidget *pai)
    : QDialog(pai)
    , FPendencias(pendencias)
    , FProcurador(procurador)
    , FServicos(std::move(servicos))
{
    using namespace frmopcoespendencias;
    setWindowTitle(QStringLiteral("Resolver Pendências"));
    setObjectName(QStringLiteral("frmOpcoesPendenciasPainel"));
    auto *layout = new QVBoxLayout(this);
    // The count is the caller's and only shown; it is not derived from the list of pendencies.
    layout->addWidget(new QLabel(QStringLiteral("%1 processo(s) selecionado(s)").arg(selecionadas), this));

    FPerfis = TResolucaoPendencias::LerPerfis();
    FSugestoes = TResolucaoPendencias::Sugestoes(FPendencias, FPerfis);
    // Row i of the grid is entry i of FSugestoes for the life of the window, so neither may be
    // sorted or shortened alone.
    grdSugestoes = new QTableWidget(int(FSugestoes.size()), 3, this);
    grdSugestoes->setHorizontalHeaderLabels(
        {QStringLiteral("Sugestão de ação"), QStringLiteral("Qtde. de processos"), QStringLiteral("Responder com")});
    grdSugestoes->verticalHeader()->hide();
    grdSugestoes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int i = 0; i < FSugestoes.size(); ++i) {
        const TSugestaoResolucao &s = FSugestoes.at(i);
        grdSugestoes->setItem(i, 0, new QTableWidgetItem(s.Texto));
        grdSugestoes->setItem(i, 1, new QTableWidgetItem(QString::number(s.Processos)));
        auto *perfis = new QComboBox(grdSugestoes);
        for (const TPerfilResposta &p : TResolucaoPendencias::PerfisDaAcao(FPerfis, s.Acao))
            perfis->addItem(p.Descricao, p.ID);
        // findData gives -1 for a profile that is not offered for this action; qMax turns that
        // into 0, the first entry.
        perfis->setCurrentIndex(qMax(0, perfis->findData(s.Perfil)));
        // The row number is captured by value, so each box writes to its own suggestion, where
        // Opcoes later reads the profile.
        connect(perfis, &QComboBox::currentIndexChanged, this,
                [this, i, perfis] { FSugestoes[i].Perfil = perfis->currentData().toInt(); });
        grdSugestoes->setCellWidget(i, 2, perfis);
    }
    layout->addWidget(grdSugestoes, 1);

    auto *grupos = new QGridLayout;
    // The four slots must exist before Grupo receives them by reference. Their order (process,
    // subpoena, answer, intermediate) is the one AtualizarOpcoes uses for its values.
    lblTextos = {nullptr, nullptr, nullptr, nullptr};
    grupos->addWidget(Grupo(this, QStringLiteral("Processo não respondido"),
                            {QStringLiteral("Gerar peticionamento"), QStringLiteral("Finalizar peticionamento em aberto"),
                             QStringLiteral("Enviar peticionamento finalizado")},
                            chkProcesso, lblTextos[0]),
                      0, 0);
    grupos->addWidget(Grupo(this, QStringLiteral("Intimação não respondida"),
                            {QStringLiteral("Gerar resposta"), QStringLiteral("Finalizar resposta em aberto"),
                             QStringLiteral("Enviar resposta finalizada")},
                            chkIntimacao, lblTextos[1]),
                      0, 1);
    grupos->addWidget(Grupo(this, QStringLiteral("Resposta de intimação não enviada"),
                            {QStringLiteral("Finalizar respostas em aberto"), QStringLiteral("Enviar respostas finalizadas")},
                            chkResposta, lblTextos[2]),
                      1, 0);
    grupos->addWidget(Grupo(this, QStringLiteral("Peticionamento intermediário não enviado"),
                            {QStringLiteral("Finalizar peticionamentos em aberto"),
                             QStringLiteral("Enviar peticionamentos finalizados")},
                            chkIntermediaria, lblTextos[3]),
                      1, 1);
    layout->addLayout(grupos);

    auto *lembrete = new QHBoxLayout;
    chkLembrete = new QCheckBox(QStringLiteral("Adicionar lembrete ao enviar peticionamento"), this);
    edtLembrete = new QLineEdit(this);
    edtLembrete->setReadOnly(true);
    edtLembrete->setEnabled(false);
    btnLembrete = new QToolButton(this);
    btnLembrete->setText(QStringLiteral("..."));
    btnLembrete->setEnabled(false);
    lembrete->addWidget(chkLembrete);
    lembrete->addWidget(edtLembrete, 1);
    lembrete->addWidget(btnLembrete);
    layout->addLayout(lembrete);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    ImgBotao(btnConfirmar, 11);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnFechar, 24);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    // Connected only once all four groups are filled, because AtualizarOpcoes reads every group
    // whichever box was toggled.
    for (const QList<QCheckBox *> *grupo : {&chkProcesso, &chkIntimacao, &chkResposta, &chkIntermediaria})
        for (QCheckBox *caixa : *grupo)
            connect(caixa, &QCheckBox::toggled, this, [this] { AtualizarOpcoes(); });
    // Either way of toggling drops the earlier choice: ticking the box again starts with no
    // deadline, and FLembrete stays 0 until one is picked.
    connect(chkLembrete, &QCheckBox::toggled, this, [this](bool marcado) {
        edtLembrete->setEnabled(marcado);
        btnLembrete->setEnabled(marcado);
        edtLembrete->clear();
        FLembrete = 0;
    });
    connect(btnLembrete, &QToolButton::clicked, this, [this] {
        QString nome;
        const int prazo = TfrmIntimacoesPrazo::SelecionarPrazo(nome, this);
        // Without a positive id the deadline already chosen and its text stay as they were.
        if (prazo > 0) {
            FLembrete = prazo;
            edtLembrete->setText(nome);
        }
    });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Confirmar(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The boxes were ticked before their signals were connected, so the texts and the state of the
    // confirm button need this first call.
    AtualizarOpcoes();
    resize(760, 560);
}

// Unticking a box here emits toggled and re-enters this method; it ends because a box already
// unticked emits nothing. With three boxes ticked, unticking the first disables and unticks the
// second, and the nested call does the same to the third. Ticking the first again enables the
// second but leaves it unticked. isEnabled is also false while the whole window is disabled, so a
// call during Confirmar would clear these boxes.
void TfrmOpcoesPendenciasPainel::AtualizarOpcoes()
{
    using namespace frmopcoespendencias;
    // The second and third items of a three-item group follow the ones
    // before them.
    for (QList<QCheckBox *> *grupo : {&chkProcesso, &chkIntimacao}) {
        QList<QCheckBox *> &c = *grupo;
        c.at(1)->setEnabled(c.at(0)->isChecked());
        if (!c.at(1)->isEnabled())
            c.at(1)->setChecked(false);
        c.at(2)->setEnabled(c.at(0)->isChecked() && c.at(1)->isChecked());
        if (!c.at(2)->isEnabled())
            c.at(2)->setChecked(false);
    }
    // Read after the loop above, so that the values already reflect the boxes it unticked.
    const TResolucaoPendencias::TOpcoes opcoes = Opcoes();
    const int valores[] = {opcoes.Processo, opcoes.Intimacao, opcoes.Resposta, opcoes.Intermediaria};
    bool algum = false;
    for (int g = 0; g < 4; ++g) {
        lblTextos.at(g)->setText(TResolucaoPendencias::TextoOpcao(g, valores[g]));
        // One group with a value above 0 is enough to allow confirming.
        algum = algum || valores[g] > 0;
    }
    btnConfirmar->setEnabled(algum);
}

TResolucaoPendencias::TOpcoes TfrmOpcoesPendenciasPainel::Opcoes() const
{
    using namespace frmopcoespendencias;
    TResolucaoPendencias::TOpcoes opcoes;
    opcoes.Processo = ValorTres(chkProcesso);
    opcoes.Intimacao = ValorTres(chkIntimacao);
    opcoes.Resposta = ValorDois(chkResposta);
    opcoes.Intermediaria = ValorDois(chkIntermediaria);
    // 0 stands for no reminder, whether the box is unticked or no deadline was picked yet.
    opcoes.Lembrete = chkLembrete->isChecked() ? FLembrete : 0;
    opcoes.IDProcurador = FProcurador;
    for (const TSugestaoResolucao &s : FSugestoes)
        opcoes.PerfilPorAcao.insert(s.Acao, s.Perfil);
    return opcoes;
}

// A row without a profile box is ignored. Changing the index fires the handler connected in the
// constructor, which is what stores the choice in FSugestoes.
void TfrmOpcoesPendenciasPainel::EscolherPerfil(int linha, int perfil)
{
    auto *perfis = qobject_cast<QComboBox *>(grdSugestoes->cellWidget(linha, 2));
    if (perfis)
        perfis->setCurrentIndex(qMax(0, perfis->findData(perfil)));
}

void TfrmOpcoesPendenciasPainel::Confirmar()
{
    // Keeps the clerk from changing options or confirming again during the run. Opcoes can still
    // be read, as it looks at ticks and not at whether a box is enabled.
    setEnabled(false);
    QList<TLogResolucao> log;
    try {
        TControleProgressoJanela progresso(this, windowTitle());
        TResolucaoPendencias resolucao(FServicos);
        log = resolucao.Resolver(FPendencias, Opcoes(), &progresso);
    } catch (...) {
        // On failure the window becomes usable again and stays open, since the rethrow skips
        // accept.
        setEnabled(true);
        throw;
    }
    setEnabled(true);
    if (!log.isEmpty()) {
        TConjuntoDados dados(QStringLiteral("cdsLog"));
        dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução")));
        dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_INTIMACAO"), QMetaType::Int, QStringLiteral("ID Intimação")));
        dados.AdicionarCampo(NovoCampo(QStringLiteral("LOG"), QMetaType::QString, QStringLiteral("Motivo"), true, 255));
        dados.AdicionarCampo(NovoCampo(QStringLiteral("ACAO"), QMetaType::QString, QStringLiteral("Gerando"), true, 30));
        dados.CriarDados();
        for (const TLogResolucao &l : std::as_const(log)) {
            dados.Adicionar();
            dados.DefinirValor(QStringLiteral("ID_EXECUCAO"), l.IDExecucao);
            // Entries not tied to a subpoena leave this column unset instead of showing 0.
            if (l.IDIntimacao > 0)
                dados.DefinirValor(QStringLiteral("ID_INTIMACAO"), l.IDIntimacao);
            dados.DefinirValor(QStringLiteral("LOG"), l.Motivo);
            // Cut to the 30 characters declared for ACAO above: a text of 34 loses its last 4.
            dados.DefinirValor(QStringLiteral("ACAO"), l.Acao.left(30));
            dados.Gravar();
        }
        // Back to the first record, as the loop leaves the set on the last one added.
        dados.Primeiro();
        Dialogos().FormAlertaGrid(dados, QStringLiteral("Pendências não resolvidas"), QString(),
                                  QStringLiteral("ID_EXECUCAO"), {}, QString(), 0);
    }
    accept();
}

// Blocks until the window closes. True means that Confirmar reached its end, even if some
// pendencies were listed as unresolved; closing the window otherwise gives false.
bool TfrmOpcoesPendenciasPainel::AbrirOpcoes(const QList<TPendenciaResolver> &pendencias, int selecionadas,
                                             int procurador, TServicosPeticionamento servicos, QWidget *pai)
{
    TfrmOpcoesPendenciasPainel janela(pendencias, selecionadas, procurador, std::move(servicos), pai);
    return janela.exec() == QDialog::Accepted;
}
