/*
 * Runs the dialog that adds tax debts to an execution batch by filter. The static Adicionar opens
 * it modally: the constructor builds the widgets, restores the saved preferences and fills the
 * tribute grid, and Ok gathers the fields into one filter object. The database work then runs in a
 * separate thread with its own connection, while FTrabalhador being non-null marks the run as
 * active and blocks closing. The thread posts its outcome back to Terminou in the window's thread,
 * which reports it and ends the dialog, accepted only when something was added.
 */
#include "frmExecucaoAdicionar.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "ConexaoThread.h"
#include "Configuracao.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "LoteExecucao.h"
#include "ServicosDicionario.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>

namespace frm_execucao_adicionar {

const QString Titulo = QStringLiteral("Adicionar Inscrições");

// Reads a money field typed in Brazilian format. Blank or unreadable text becomes 0, so the filter
// and the saved preferences hold a number in either case.
double Valor(const QLineEdit *campo)
{
    return NumeroBrasileiro(campo->text().trimmed()).value_or(0);
}

QString Dinheiro(double valor)
{
    return ValorEmTexto(valor);
}

// Numbers the worker connections so that each run in this process gets its own name: the first is
// KOLT_ADICIONAR_1, the next KOLT_ADICIONAR_2. It is raised before use and not lowered afterwards.
std::atomic<int> Conexoes{0};

} // namespace frm_execucao_adicionar

// Builds the whole window in code, then wires the signals, and only then applies settings and
// preferences, so that the handlers react to the values being loaded. The tipoLote and
// agrupamentoLote arguments only choose initial selections and are not kept.
TfrmExecucaoAdicionar::TfrmExecucaoAdicionar(int lote, int tipoLote, const QString &chaveAcesso, int agrupamentoLote,
                                             const QString &modo, QWidget *pai)
    : QDialog(pai), FLote(lote), FChaveAcesso(chaveAcesso), FModo(modo)
{
    setObjectName(QStringLiteral("frmExecucaoAdicionar"));
    setWindowTitle(QStringLiteral("Adicionar Inscrições para Ajuizamento"));
    const TParametrosLoteExecucao parametros = TParametrosLoteExecucao::Ler();
    // Read once when the dialog opens; the same number is shown in the limit label and handed to
    // the worker, so both agree even if the settings change meanwhile.
    FDividasPorGrupo = parametros.DividasPorGrupo;

    edLimite = new QSpinBox(this);
    edLimite->setObjectName(QStringLiteral("edLimite"));
    // The range has to be set before the preferences are loaded: a spin box clamps to its range,
    // and the default maximum of 99 would cut a larger saved limit.
    edLimite->setRange(0, 9999999);
    cbModulo = new QComboBox(this);
    cbModulo->setObjectName(QStringLiteral("cbModulo"));
    cbModulo->addItems(TAdicionarInscricoes::Modulos());
    edAnoInicial = new QSpinBox(this);
    edAnoInicial->setObjectName(QStringLiteral("edAnoInicial"));
    edAnoFinal = new QSpinBox(this);
    edAnoFinal->setObjectName(QStringLiteral("edAnoFinal"));
    for (QSpinBox *ano : {edAnoInicial, edAnoFinal})
        ano->setRange(1900, 2999);
    ckQualquerAno = new QCheckBox(QStringLiteral("Qualquer débito do período"), this);
    ckQualquerAno->setObjectName(QStringLiteral("ckQualquerAno"));
    edMinimo = new QLineEdit(this);
    edMinimo->setObjectName(QStringLiteral("edMinimo"));
    edMaximo = new QLineEdit(this);
    edMaximo->setObjectName(QStringLiteral("edMaximo"));
    for (QLineEdit *valor : {edMinimo, edMaximo})
        valor->setMinimumWidth(110);
    ckAgruparValor = new QCheckBox(QStringLiteral("Agrupar valor do débito dentro do período"), this);
    ckAgruparValor->setObjectName(QStringLiteral("ckAgruparValor"));
    grdTributos = new QTableWidget(0, 3, this);
    grdTributos->setObjectName(QStringLiteral("grdTributos"));
    grdTributos->setHorizontalHeaderLabels({QStringLiteral("Tributo"), QStringLiteral("Descrição"), QStringLiteral("Data Detalhe")});
    grdTributos->horizontalHeader()->setStretchLastSection(true);
    grdTributos->verticalHeader()->hide();
    ckTodosTributos = new QCheckBox(QStringLiteral("Selecionar todos os tributos"), this);
    ckTodosTributos->setObjectName(QStringLiteral("ckTodosTributos"));
    cbCondicao = new QComboBox(this);
    cbCondicao->setObjectName(QStringLiteral("cbCondicao"));
    // The order matters: Filtro casts the selected position straight to TCondicaoInscricao, and
    // the preferences store the position, not the text. Reordering the entries changes the meaning
    // of both.
    cbCondicao->addItems({QStringLiteral("IGUAL"), QStringLiteral("DIFERENTE"), QStringLiteral("COMEÇA COM"),
                          QStringLiteral("NÃO COMEÇA COM")});
    edInscricao = new QLineEdit(this);
    edInscricao->setObjectName(QStringLiteral("edInscricao"));
    edInscricao->setMaxLength(20);
    lbInscricao = new QLabel(QStringLiteral("Inscrição:"), this);
    ckSemLivro = new QCheckBox(QStringLiteral("Incluir também as inscrições sem livro da dívida"), this);
    ckSemLivro->setObjectName(QStringLiteral("ckSemLivro"));
    ckSem00 = new QCheckBox(QStringLiteral("Não incluir inscrições que começam com \"00\""), this);
    ckSem00->setObjectName(QStringLiteral("ckSem00"));
    mmFiltro = new QPlainTextEdit(this);
    mmFiltro->setObjectName(QStringLiteral("mmFiltro"));
    mmFiltro->setReadOnly(true);
    btFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    btFiltrar->setIcon(IconeFiltro(0));
    cbAcordo = new QComboBox(this);
    cbAcordo->setObjectName(QStringLiteral("cbAcordo"));
    cbAcordo->addItems({QStringLiteral("Sem acordo"), QStringLiteral("Com acordo em dia e marcar os processos como suspensos")});
    // A batch of type 0 starts on the agreement option (index 1), any other type on "Sem acordo".
    // This is only a starting choice; the user can change it.
    cbAcordo->setCurrentIndex(tipoLote == 0 ? 1 : 0);
    ckPrescricao = new QCheckBox(QStringLiteral("Não incluir dívidas com detalhes prescritos à partir da data no tributo"), this);
    ckPrescricao->setObjectName(QStringLiteral("ckPrescricao"));
    cbAgrupamento = new QComboBox(this);
    cbAgrupamento->setObjectName(QStringLiteral("cbAgrupamento"));
    // The position is what counts here too: it goes through ChaveGrupoDoIndice in Filtro and picks
    // the noun in AgrupamentoMudou, so entries and names must stay in the same order.
    cbAgrupamento->addItems({QStringLiteral("Inscrição"), QStringLiteral("Contribuinte"), QStringLiteral("Contribuinte e Inscrição")});
    cbAgrupamento->setToolTip(QStringLiteral("Define como as dívidas serão agrupadas em processos"));
    lbLimiteGrupo = new QLabel(this);
    lbLimiteGrupo->setObjectName(QStringLiteral("lbLimiteGrupo"));
    pbProgresso = new QProgressBar(this);
    // A range of 0 to 0 makes the bar a busy indicator, since the worker reports no progress while
    // it runs.
    pbProgresso->setRange(0, 0);
    pbProgresso->setVisible(false);
    btOk = new QPushButton(QStringLiteral("Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    ImgBotao(btOk, 11);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    ImgBotao(btCancelar, 10);

    auto *anos = new QHBoxLayout;
    anos->addWidget(new QLabel(QStringLiteral("Inicial:"), this));
    anos->addWidget(edAnoInicial);
    anos->addWidget(new QLabel(QStringLiteral("Final:"), this));
    anos->addWidget(edAnoFinal);
    anos->addWidget(ckQualquerAno);
    auto *valores = new QHBoxLayout;
    valores->addWidget(new QLabel(QStringLiteral("Mínimo:"), this));
    valores->addWidget(edMinimo);
    valores->addWidget(new QLabel(QStringLiteral("Máximo:"), this));
    valores->addWidget(edMaximo);
    valores->addWidget(ckAgruparValor);
    pgFiltros = new QTabWidget(this);
    pgFiltros->setObjectName(QStringLiteral("pgFiltros"));
    auto *padrao = new QWidget(pgFiltros);
    auto *inscricao = new QHBoxLayout(padrao);
    inscricao->addWidget(new QLabel(QStringLiteral("Condição:"), padrao));
    inscricao->addWidget(cbCondicao);
    inscricao->addWidget(lbInscricao);
    inscricao->addWidget(edInscricao, 1);
    pgFiltros->addTab(padrao, QStringLiteral("Filtro Padrão"));
    auto *complementar = new QWidget(pgFiltros);
    auto *filtro = new QHBoxLayout(complementar);
    filtro->addWidget(mmFiltro, 1);
    filtro->addWidget(btFiltrar, 0, Qt::AlignTop);
    pgFiltros->addTab(complementar, QStringLiteral("Filtro Complementar"));
    pgFiltros->setMaximumHeight(110);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Número limite de inscrições a serem ajuizadas:"), edLimite);
    campos->addRow(QStringLiteral("Módulo:"), cbModulo);
    campos->addRow(QStringLiteral("Ano da cobrança:"), anos);
    campos->addRow(QStringLiteral("Valor do Débito:"), valores);
    campos->addRow(QStringLiteral("Tributos:"), grdTributos);
    campos->addRow(QString(), ckTodosTributos);
    campos->addRow(pgFiltros);
    campos->addRow(QString(), ckSemLivro);
    campos->addRow(QString(), ckSem00);
    campos->addRow(QStringLiteral("Acordo"), cbAcordo);
    campos->addRow(QString(), ckPrescricao);
    campos->addRow(QStringLiteral("Agrupar dívidas por "), cbAgrupamento);
    campos->addRow(QString(), lbLimiteGrupo);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(pbProgresso, 1);
    botoes->addStretch();
    botoes->addWidget(btOk);
    botoes->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    resize(720, 640);

    connect(cbModulo, &QComboBox::currentIndexChanged, this, [this] { ExecutarAcao(this, [this] { CarregarTributos(); }); });
    // Uses clicked, not toggled, so only a user's click changes the rows. CarregarTributos can
    // then untick this box by code without running the loop.
    connect(ckTodosTributos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (int i = 0; i < grdTributos->rowCount(); ++i)
            grdTributos->item(i, 0)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    });
    connect(cbAgrupamento, &QComboBox::currentIndexChanged, this, [this] { AgrupamentoMudou(); });
    // The "00" exclusion is offered only while no registration is typed; the first character
    // disables the box and clearing the field enables it again.
    connect(edInscricao, &QLineEdit::textChanged, this, [this] { ckSem00->setEnabled(edInscricao->text().isEmpty()); });
    // The date column is visible only while the prescription option is ticked, since that option
    // is what the dates are for.
    connect(ckPrescricao, &QCheckBox::toggled, this, [this](bool marcado) { grdTributos->setColumnHidden(2, !marcado); });
    connect(btFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Filtrar(); }, frm_execucao_adicionar::Titulo); });
    connect(btOk, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Ok(); }, frm_execucao_adicionar::Titulo); });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The grouping list follows LOTEGRUP whether or not a settings file exists.
    const int lotegrup = parametros.Agrupamento;
    // The user may choose the grouping only when the setting is 0 or 5 to 7; with any other value
    // the list shows the resulting choice but is locked.
    cbAgrupamento->setEnabled(lotegrup == 0 || (lotegrup >= 5 && lotegrup <= 7));
    int indice = 0;
    // Turns the setting into a list position. With 1 the batch's own grouping rules: grouping 3
    // gives index 2. Settings 2 to 4 and 5 to 7 both map to 0 to 2, so 3 and 6 each give index 1,
    // the first locked and the second editable. Anything else stays at 0.
    if (lotegrup == 1 && agrupamentoLote > 0)
        indice = agrupamentoLote - 1;
    else if (lotegrup >= 2 && lotegrup <= 4)
        indice = lotegrup - 2;
    else if (lotegrup >= 5 && lotegrup <= 7)
        indice = lotegrup - 5;
    // The clamp keeps an out-of-range batch grouping on a real entry: grouping 5 gives 4, which
    // becomes 2.
    cbAgrupamento->setCurrentIndex(qBound(0, indice, 2));
    grdTributos->setColumnHidden(2, true);
    LerPreferencias();
    // Called explicitly because restoring the preferences fires the module signal only if the
    // index changes; with the first module saved, the grid would otherwise stay empty. The
    // grouping call below is needed for the same reason, to fill the limit label.
    CarregarTributos();
    AgrupamentoMudou();
}

// Waits for a worker that is still running before deleting it, because destroying a running
// QThread aborts the program. This blocks the window's thread until the database work ends.
TfrmExecucaoAdicionar::~TfrmExecucaoAdicionar()
{
    if (FTrabalhador) {
        FTrabalhador->wait();
        delete FTrabalhador;
    }
    if (FDicionario)
        FDicionario->Deactivate();
}

// The filter composer over the debt register's dictionary: its condition
// (over the debts, alias A) joins the statement, its readable text fills
// the memo.
void TfrmExecucaoAdicionar::Filtrar()
{
    // The dictionary is created on the first click and kept for later ones. If activation fails it
    // is dropped again, so the next click starts from scratch instead of using a half-open one.
    if (!FDicionario) {
        FDicionario = std::make_unique<TDicionario_Dados>();
        FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
        FDicionario->KeyField = QStringLiteral("D000");
        FDicionario->Options = TDicionario_Dados::ddUseFilter;
        FDicionario->SetExternalFilter(QStringLiteral("D000 = -1"));
        if (!FDicionario->Activate()) {
            FDicionario.reset();
            return;
        }
    }
    TConstrutorDeFiltro *construtor = FDicionario->FilterObj();
    // Leaving the composer without confirming keeps the previous condition, memo text and icon as
    // they were.
    if (!construtor || !construtor->Executar())
        return;
    // An empty result clears the extra filter. Memo and icon are both derived from this field, so
    // the screen shows whether a condition will be applied.
    FCondicaoComplementar = construtor->Resultado.trimmed();
    mmFiltro->setPlainText(FCondicaoComplementar.isEmpty() ? QString() : construtor->LinhaApres);
    btFiltrar->setIcon(IconeFiltro(FCondicaoComplementar.isEmpty() ? 0 : 1));
}

// Single source of the preferences path, so that reading and saving use the same file.
QString TfrmExecucaoAdicionar::ArquivoPreferencias()
{
    return QDir(PastaConfiguracoesModulo()).filePath(QStringLiteral("EFAD.PRM"));
}

// Rebuilds the tribute grid for the selected module. All rows come back unticked, so changing the
// module discards earlier ticks and any dates edited in the grid.
void TfrmExecucaoAdicionar::CarregarTributos()
{
    const QString modulo = cbModulo->currentText();
    const QList<TTributoFiltro> tributos = TAdicionarInscricoes::TributosDoModulo(modulo);
    grdTributos->setRowCount(0);
    for (const TTributoFiltro &t : tributos) {
        const int linha = grdTributos->rowCount();
        grdTributos->insertRow(linha);
        auto *codigo = new QTableWidgetItem(t.Codigo);
        // The code can be ticked but not typed over, and the description is read-only. The date
        // cell keeps the default flags, so the user can edit it and Filtro reads back the edited
        // text.
        codigo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        codigo->setCheckState(Qt::Unchecked);
        grdTributos->setItem(linha, 0, codigo);
        auto *descricao = new QTableWidgetItem(t.Descricao);
        descricao->setFlags(Qt::ItemIsEnabled);
        grdTributos->setItem(linha, 1, descricao);
        grdTributos->setItem(linha, 2, new QTableWidgetItem(t.DataDetalhe.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    // The new rows start unticked, so the "select all" box must match them.
    ckTodosTributos->setChecked(false);
    lbInscricao->setText(modulo == QStringLiteral("ZOC") ? QStringLiteral("Código Contribuinte") : QStringLiteral("Inscrição:"));
}

// Keeps the dependent controls in step with the grouping: the registration condition is available
// only when grouping by registration alone (index 0), and the label names the group with its debt
// limit.
void TfrmExecucaoAdicionar::AgrupamentoMudou()
{
    static const QStringList nomes{QStringLiteral("inscrição"), QStringLiteral("contribuinte"),
                                   QStringLiteral("contribuinte e inscrição")};
    const int indice = qMax(0, cbAgrupamento->currentIndex());
    const bool porInscricao = indice == 0;
    cbCondicao->setEnabled(porInscricao);
    edInscricao->setEnabled(porInscricao);
    lbLimiteGrupo->setText(QStringLiteral("Limite de dívidas a serem adicionadas para cada %1: %2")
                               .arg(nomes.value(indice))
                               .arg(FDividasPorGrupo));
}

// Copies the screen into a plain value object. The worker gets this copy and so does not need to
// touch the widgets. Hoje is left for Ok to fill in.
TFiltroAdicionarInscricoes TfrmExecucaoAdicionar::Filtro() const
{
    TFiltroAdicionarInscricoes f;
    f.Limite = edLimite->value();
    f.Modulo = cbModulo->currentText();
    f.AnoInicial = edAnoInicial->value();
    f.AnoFinal = edAnoFinal->value();
    f.QualquerAno = ckQualquerAno->isChecked();
    f.Minimo = frm_execucao_adicionar::Valor(edMinimo);
    f.Maximo = frm_execucao_adicionar::Valor(edMaximo);
    f.AgruparValor = ckAgruparValor->isChecked();
    for (int i = 0; i < grdTributos->rowCount(); ++i) {
        if (grdTributos->item(i, 0)->checkState() != Qt::Checked)
            continue;
        // Parsed with the same format that CarregarTributos writes. A blank or badly typed date
        // gives an invalid QDate, which is passed on as it is. The cell is read even while its
        // column is hidden.
        const QDate data = QDate::fromString(grdTributos->item(i, 2)->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
        f.Tributos.append({grdTributos->item(i, 0)->text(), grdTributos->item(i, 1)->text(), data});
    }
    // With nothing selected currentIndex is -1; the lower bound turns that into the first
    // condition, so the cast stays within the list.
    f.Condicao = static_cast<TCondicaoInscricao>(qMax(0, cbCondicao->currentIndex()));
    f.Inscricao = edInscricao->text().trimmed();
    f.SemLivro = ckSemLivro->isChecked();
    f.Sem00 = ckSem00->isChecked();
    f.ComAcordo = cbAcordo->currentIndex() == 1;
    f.Prescricao = ckPrescricao->isChecked();
    f.Chave = ChaveGrupoDoIndice(cbAgrupamento->currentIndex());
    f.CondicaoComplementar = FCondicaoComplementar;
    return f;
}

// Starts the run and returns at once; the result arrives later in Terminou. What the thread needs
// is copied into locals first, so that the lambda captures values rather than this.
void TfrmExecucaoAdicionar::Ok()
{
    TFiltroAdicionarInscricoes filtro = Filtro();
    if (filtro.Tributos.isEmpty()) {
        grdTributos->setFocus();
        TAdicionarInscricoes::Conferir(filtro);
    }
    // The reference date comes from ServerNow and not from the workstation clock, and is fixed
    // before the thread starts, so the whole run uses one day.
    filtro.Hoje = ServerNow().date();
    pbProgresso->setVisible(true);
    FInicio = QTime::currentTime();
    FRelogio.start();
    // Disabling Ok prevents a second run from overwriting FTrabalhador while the first is active.
    // Cancel is disabled too, as reject would ignore it anyway.
    btOk->setEnabled(false);
    btCancelar->setEnabled(false);
    const QString nome = QStringLiteral("KOLT_ADICIONAR_%1").arg(++frm_execucao_adicionar::Conexoes);
    QPointer<TfrmExecucaoAdicionar> janela(this);
    const int lote = FLote;
    const QString modo = FModo;
    const int porGrupo = FDividasPorGrupo;
    FTrabalhador = QThread::create([janela, nome, lote, modo, porGrupo, filtro] {
        bool sucesso = false;
        bool vazio = true;
        QString erro;
        try {
            // The connection is opened inside the worker under the unique name and lives only in
            // this try block, so it is closed in the same thread before the result is posted.
            TConexaoThread conexao(nome);
            vazio = TAdicionarInscricoes::Executar(nome, lote, modo, porGrupo, filtro).Vazio;
            sucesso = true;
        } catch (const EKoltErro &e) {
            // Both handlers turn the exception into text for Terminou, since an exception that
            // escapes a thread function ends the program. In that case sucesso stays false and
            // vazio is not looked at.
            erro = e.Mensagem();
        } catch (const std::exception &e) {
            erro = QString::fromLocal8Bit(e.what());
        }
        // The queued call moves the result to the window's thread, where widgets may be used. The
        // pointer is tested again on delivery because the window may be gone by then.
        if (janela)
            QMetaObject::invokeMethod(
                janela, [janela, sucesso, vazio, erro] {
                    if (janela)
                        janela->Terminou(sucesso, vazio, erro);
                },
                Qt::QueuedConnection);
    });
    FTrabalhador->start();
}

// Closes a run in the window's thread: releases the worker, restores the controls, then shows an
// error, an empty result or success. Only success accepts the dialog.
void TfrmExecucaoAdicionar::Terminou(bool sucesso, bool vazio, const QString &erro)
{
    using namespace frm_execucao_adicionar;
    // The queued call can arrive while the thread is still unwinding, so it is waited for before
    // being deleted. Clearing the pointer then lifts the block on closing the window.
    FTrabalhador->wait();
    delete FTrabalhador;
    FTrabalhador = nullptr;
    pbProgresso->setVisible(false);
    btOk->setEnabled(true);
    btCancelar->setEnabled(true);
    const QTime fim = QTime::currentTime();
    // The duration comes from the running timer, not from subtracting the two clock times, so a
    // run past midnight is still right: 95000 ms shows as 00:01:35. The display starts over after
    // 24 hours.
    const QString tempos = QStringLiteral("%1Início: %2 - Fim: %3 = %4")
                               .arg(QStringLiteral("\r\n"), FInicio.toString(QStringLiteral("hh:mm:ss")),
                                    fim.toString(QStringLiteral("hh:mm:ss")),
                                    QTime(0, 0).addMSecs(FRelogio.elapsed()).toString(QStringLiteral("hh:mm:ss")));
    if (!sucesso) {
        Dialogos().Mensagem(QStringLiteral("Erro"), QStringLiteral("Erro ao adicionar inscrições: \r") + erro,
                            IDialogos::TIcone::Erro);
        QDialog::reject();
        return;
    }
    if (vazio) {
        Dialogos().Mensagem(Titulo, QStringLiteral("Não foi encontrada nenhuma ocorrência para o filtro selecionado!") + tempos,
                            IDialogos::TIcone::Informacao);
        QDialog::reject();
        return;
    }
    // The access is audited only here, after a run that added something; failed and empty runs
    // leave through the returns above.
    AuditarAcessoNoPrograma(FChaveAcesso, QStringLiteral("Adicionou Inscrição(ões) no Lote: %1").arg(FLote));
    Dialogos().Mensagem(Titulo, QStringLiteral("Processo concluído!") + tempos, IDialogos::TIcone::Informacao);
    accept();
}

// Covers the title bar's close button during a run, while reject below covers Esc and Cancel. Both
// test FTrabalhador, so the window stays until Terminou has released the worker.
void TfrmExecucaoAdicionar::closeEvent(QCloseEvent *evento)
{
    if (FTrabalhador) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void TfrmExecucaoAdicionar::reject()
{
    if (FTrabalhador)
        return;
    QDialog::reject();
}

// Restores the last choices. Setting the module and the registration fires their signals, which
// reload the tributes and update the "00" box. The current year is passed along to the reader.
void TfrmExecucaoAdicionar::LerPreferencias()
{
    const TPreferenciasAdicionar p = TPreferenciasAdicionar::Ler(ArquivoPreferencias(), QDate::currentDate().year());
    cbModulo->setCurrentIndex(p.Modulo);
    edLimite->setValue(p.Limite);
    edAnoInicial->setValue(p.AnoInicial);
    edAnoFinal->setValue(p.AnoFinal);
    ckQualquerAno->setChecked(p.QualquerAno);
    edMinimo->setText(frm_execucao_adicionar::Dinheiro(p.Minimo));
    edMaximo->setText(frm_execucao_adicionar::Dinheiro(p.Maximo));
    ckAgruparValor->setChecked(p.AgruparValor);
    cbCondicao->setCurrentIndex(p.Condicao);
    edInscricao->setText(p.Inscricao);
    ckSem00->setChecked(p.Sem00);
}

// Saves the same fields that LerPreferencias restores. Ticked tributes, agreement, prescription,
// grouping, the no-book option and the complementary filter are not kept between openings.
void TfrmExecucaoAdicionar::GravarPreferencias() const
{
    TPreferenciasAdicionar p;
    // The module is stored by position, so a change in the order of TAdicionarInscricoes::Modulos
    // makes an old file select another module.
    p.Modulo = cbModulo->currentIndex();
    p.Limite = edLimite->value();
    p.AnoInicial = edAnoInicial->value();
    p.AnoFinal = edAnoFinal->value();
    p.QualquerAno = ckQualquerAno->isChecked();
    p.Minimo = frm_execucao_adicionar::Valor(edMinimo);
    p.Maximo = frm_execucao_adicionar::Valor(edMaximo);
    p.AgruparValor = ckAgruparValor->isChecked();
    p.Condicao = cbCondicao->currentIndex();
    p.Inscricao = edInscricao->text();
    p.Sem00 = ckSem00->isChecked();
    p.Gravar(ArquivoPreferencias());
}

// Entry point for callers: blocks until the dialog closes and returns true only if debts were
// added, which tells the caller whether its list needs refreshing.
bool TfrmExecucaoAdicionar::Adicionar(int lote, int tipoLote, const QString &chaveAcesso, int agrupamentoLote,
                                      const QString &modo, QWidget *pai)
{
    TfrmExecucaoAdicionar dialogo(lote, tipoLote, chaveAcesso, agrupamentoLote, modo, pai);
    const bool adicionou = dialogo.exec() == QDialog::Accepted;
    // Saved whatever the outcome, so a cancelled, empty or failed attempt also keeps the typed
    // filter for next time. The widgets still exist here because the dialog is a local object.
    dialogo.GravarPreferencias();
    return adicionou;
}
