/*
 * Keeps the internal accounts of the current module: a grid lists them, a details page edits one,
 * and buttons create, save, delete and print. The button methods hand over to the base class's
 * cycle, and the overridden hooks here do the work through PlanoContas. The current row of
 * qryContas is the shared position, which the grid, the details and the arrow buttons follow while
 * nothing is being edited. During an edit FEditada holds the starting record and ContaDaTela lays
 * the screen's values over it. Saving, cancelling and deleting end in Abrir, which reads the list
 * again and refreshes rights and buttons.
 */
#include "F_Zeq_Plano_Contas.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "ControlesCadastroFormula.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "QReport1_Contas.h"
#include "frmVisualizarRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString fpc_Titulo = QStringLiteral("Plano de Contas Internas do Sistema");

// Abrir fills %1 with nothing or with the active-only condition. The two named parameters are
// bound once, in MontarJanela, so a reopened list keeps the module and competence that were
// current when the window was built.
const QString fpc_SQLLista = QStringLiteral(
    "select * from zeq_plano_contas where (modulo = :xmodulo) and (competencia = :competencia) %1 order by nome");

// The position of a text is the code that goes into the account: ContaDaTela saves currentIndex
// and MostrarConta selects by it. In the Conteúdo list, "Quantidade" is 1 and "Fração" is 2, so
// inserting or reordering texts would change what stored accounts mean.
QComboBox *fpc_Lista(const QStringList &itens, QWidget *pai)
{
    auto *lista = new QComboBox(pai);
    for (int i = 0; i < itens.size(); ++i)
        lista->addItem(itens.at(i), i);
    return lista;
}

} // namespace

// The order matters. The access keys come first because Abrir checks ChaveGerencia, the module's
// accounts are created before the list is read so that the first listing can include them, and
// LigarCiclo needs the buttons that MontarJanela makes.
TF_Zeq_Plano_Contas::TF_Zeq_Plano_Contas(QWidget *pai) : TfrmCicloCadastro(fpc_Titulo, pai)
{
    setObjectName(QStringLiteral("F_Zeq_Plano_Contas"));
    ChaveAcesso = Info.Modulo + QStringLiteral("_PESQ_PCONT");
    ChaveGerencia = Info.Modulo + QStringLiteral("_GERE_PCONT");
    PlanoContas::CriarContasDoModulo(Info.Modulo);
    MontarJanela();
    LigarCiclo();
    Abrir();
}

TF_Zeq_Plano_Contas::~TF_Zeq_Plano_Contas() = default;

// Builds the dataset first, since the grid and the connections take its pointer, then the two
// pages, the buttons and the signals. Nothing is read from the database here; that waits for
// Abrir.
void TF_Zeq_Plano_Contas::MontarJanela()
{
    resize(860, 520);
    qryContas = std::make_unique<TConjuntoDados>(QStringLiteral("qryContas"));
    qryContas->DefinirParametro(QStringLiteral("xmodulo"), Info.Modulo);
    // No competence is the empty one, never a null, which would match nothing.
    qryContas->DefinirParametro(QStringLiteral("competencia"),
                                Info.Competencia.isNull() ? QStringLiteral("") : Info.Competencia);
    const QList<TCampo> campos{
        NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")),
        NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição")),
        NovoCampo(QStringLiteral("CONTA"), QMetaType::Int, QStringLiteral("Conta / Elemento")),
        NovoCampo(QStringLiteral("VARIAVEL"), QMetaType::QString, QStringLiteral("Variável")),
        NovoCampo(QStringLiteral("TIPO"), QMetaType::Int, QStringLiteral("Tipo")),
        NovoCampo(QStringLiteral("DECIMAIS"), QMetaType::Int, QStringLiteral("Decimais")),
        NovoCampo(QStringLiteral("ATIVA"), QMetaType::QString, QStringLiteral("Ativa"))};
    // The loop variable is a copy, so the display functions can be added although the list is
    // const. They change only the text shown: Valor still gives the stored value, which is why
    // MostrarConta can compare ATIVA with "S".
    for (TCampo campo : campos) {
        if (campo.Nome == QStringLiteral("TIPO"))
            campo.TextoExibicao = [](const QVariant &valor) { return PlanoContas::NomeTipo(valor); };
        if (campo.Nome == QStringLiteral("ATIVA"))
            campo.TextoExibicao = [](const QVariant &valor) { return TQReport1_Contas::SimNao(valor); };
        qryContas->AdicionarCampo(campo);
    }
    // These fields stay out of the grid, but ContaAtual reads them all except MODULO to fill the
    // details and to carry values that have no control on the screen.
    for (const char *oculto : {"MODULO", "PASSA_PROXIMO_MES", "ORDEM_IMPRESSAO", "TIPO_VALOR", "RECEBE_LANCAMENTO",
                               "RESUMO", "COMPETENCIA", "CLASSIFICACAO", "USAR_EXECUCAO"}) {
        const QString nome = QString::fromLatin1(oculto);
        // The four names listed here are the ones ContaAtual reads with toInt; the others are
        // text.
        const bool numero = nome == QStringLiteral("ORDEM_IMPRESSAO") || nome == QStringLiteral("TIPO_VALOR") ||
                            nome == QStringLiteral("RECEBE_LANCAMENTO") || nome == QStringLiteral("CLASSIFICACAO");
        qryContas->AdicionarCampo(NovoCampo(nome, numero ? QMetaType::Int : QMetaType::QString, nome, false));
    }

    pcPaginas = new QTabWidget(this);
    tsPrincipal = new QWidget(pcPaginas);
    tsDetalhes = new QWidget(pcPaginas);
    pcPaginas->addTab(tsPrincipal, QStringLiteral("Principal"));
    pcPaginas->addTab(tsDetalhes, QStringLiteral("Detalhes"));
    grdContas = GradeCadastroFormula("grdContas", qryContas.get(), tsPrincipal);
    ckInativas = new QCheckBox(QStringLiteral("Exibir contas inativas"), tsPrincipal);
    auto *principal = new QVBoxLayout(tsPrincipal);
    principal->addWidget(grdContas);
    principal->addWidget(ckInativas);

    auto *detalhes = new QFormLayout(tsDetalhes);
    edNome = new QLineEdit(tsDetalhes);
    edNome->setMaxLength(15);
    edDescricao = new QLineEdit(tsDetalhes);
    edDescricao->setMaxLength(40);
    edConta = new QSpinBox(tsDetalhes);
    edConta->setRange(0, 999999);
    edConta->installEventFilter(this);
    edVariavel = new QLineEdit(tsDetalhes);
    edVariavel->setMaxLength(8);
    // textEdited comes only from the user's typing, so the setText below does not call this again.
    // setText also sends the cursor to the end, hence the saved position: typing "b" between A and
    // C gives "AbC" with the cursor at 2, and it stays at 2 in "ABC".
    connect(edVariavel, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const int posicao = edVariavel->cursorPosition();
        edVariavel->setText(texto.toUpper());
        edVariavel->setCursorPosition(posicao);
    });
    // The "C_" prefix is only a label. MostrarConta cuts it from the stored name and ContaDaTela
    // puts it back, so the 8 characters allowed in the field make a name of at most 10.
    auto *variavel = new QHBoxLayout;
    variavel->addWidget(new QLabel(QStringLiteral("C_"), tsDetalhes));
    variavel->addWidget(edVariavel);
    cbTipoValor = fpc_Lista({QStringLiteral("Valor"), QStringLiteral("Quantidade"), QStringLiteral("Fração")}, tsDetalhes);
    cbTipo = fpc_Lista({QStringLiteral("Impostos"), QStringLiteral("Taxas"), QStringLiteral("Auxiliares")}, tsDetalhes);
    cbLancamentos = fpc_Lista({QStringLiteral("Não Recebe"), QStringLiteral("Recebe por Digitação"),
                               QStringLiteral("Recebe por Lote"), QStringLiteral("Recebe por Digitação/Lote")},
                              tsDetalhes);
    ckPassa = new QCheckBox(QStringLiteral("Passa"), tsDetalhes);
    edOrdem = new QSpinBox(tsDetalhes);
    edOrdem->setRange(0, 99999);
    ckResumo = new QCheckBox(QStringLiteral("Resumo"), tsDetalhes);
    ckAtiva = new QCheckBox(QStringLiteral("Ativa"), tsDetalhes);
    edDecimais = new QSpinBox(tsDetalhes);
    edDecimais->setRange(-10, 10);
    cbUsarExecucao = new QComboBox(tsDetalhes);
    cbUsarExecucao->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    detalhes->addRow(QStringLiteral("Nome:"), edNome);
    detalhes->addRow(QStringLiteral("Descrição:"), edDescricao);
    detalhes->addRow(QStringLiteral("Número:"), edConta);
    detalhes->addRow(QStringLiteral("Variável:"), variavel);
    detalhes->addRow(QStringLiteral("Conteúdo:"), cbTipoValor);
    detalhes->addRow(QStringLiteral("Tipo da Conta / Elemento:"), cbTipo);
    detalhes->addRow(QStringLiteral("Lançamentos:"), cbLancamentos);
    detalhes->addRow(QString(), ckPassa);
    detalhes->addRow(QStringLiteral("Impressão:"), edOrdem);
    detalhes->addRow(QString(), ckResumo);
    detalhes->addRow(QString(), ckAtiva);
    detalhes->addRow(QStringLiteral("Decimais:"), edDecimais);
    detalhes->addRow(QStringLiteral("Usar em Execução:"), cbUsarExecucao);

    btAnterior = BotaoCadastroFormula(QString(), "btAnterior", 12, this);
    btAnterior->setToolTip(QStringLiteral("Anterior"));
    btProximo = BotaoCadastroFormula(QString(), "btProximo", 16, this);
    btProximo->setToolTip(QStringLiteral("Próximo"));
    btNovo = BotaoCadastroFormula(QStringLiteral("&Novo"), "btNovo", 35, this);
    btEditar = BotaoCadastroFormula(QStringLiteral("&Editar"), "btEditar", 20, this);
    btExcluir = BotaoCadastroFormula(QStringLiteral("&Excluir"), "btExcluir", 9, this);
    btSalvar = BotaoCadastroFormula(QStringLiteral("&Salvar"), "btSalvar", 42, this);
    btCancelar = BotaoCadastroFormula(QStringLiteral("&Cancelar"), "btCancelar", 10, this);
    btImprimir = BotaoCadastroFormula(QStringLiteral("&Imprimir"), "btImprimir", 32, this);
    btFechar = BotaoCadastroFormula(QStringLiteral("&Fechar"), "btFechar", 24, this);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {btAnterior, btProximo, btNovo, btEditar, btExcluir, btSalvar, btCancelar, btImprimir})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPaginas);
    layout->addLayout(botoes);

    // Turns a method into a slot that runs inside ExecutarAcao. The returned lambda copies the
    // method pointer because it runs on a click, long after proteger has returned.
    const auto proteger = [this](void (TF_Zeq_Plano_Contas::*acao)()) {
        return [this, acao] {
            ExecutarAcao(nullptr, [&] {
                (this->*acao)();
            }, QStringLiteral("Atenção!!!"));
        };
    };
    // The dataset moves first and the grid is then sent to the same source row. The grid's own row
    // signal finds the two already equal and goes no further.
    connect(btAnterior, &QPushButton::clicked, this, [this] {
        qryContas->Anterior();
        grdContas->IrParaLinhaOrigem(qryContas->Linha());
    });
    connect(btProximo, &QPushButton::clicked, this, [this] {
        qryContas->Proximo();
        grdContas->IrParaLinhaOrigem(qryContas->Linha());
    });
    connect(btImprimir, &QPushButton::clicked, this, proteger(&TF_Zeq_Plano_Contas::btImprimirClick));
    // Reopens on the same account where possible. When the box is cleared while an inactive
    // account is current, that account is no longer in the list to be found.
    connect(ckInativas, &QCheckBox::toggled, this, [this] { Abrir(qryContas->Valor(QStringLiteral("CONTA")).toInt()); });
    // MostrarConta also changes this index while the clerk browses, so the rules of the type are
    // applied only during an edit.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
        if (Ciclo().EmEdicao())
            MudarTipo();
    });
    // A row change during an edit must not write over what the clerk has typed.
    connect(qryContas.get(), &TConjuntoDados::RegistroMudou, this, [this] {
        if (Ciclo().EmEdicao())
            return;
        MostrarConta(ContaAtual());
        AtualizarBotoes();
    });
    connect(grdContas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // The grid may show the rows in another order, so its index is translated to the
                // dataset's row. The test for a negative row covers an invalid index, and the test
                // against Linha stops the grid and the dataset from answering each other
                // endlessly.
                const int linha = grdContas->IndiceOrigem(atual).row();
                if (Ciclo().Navegando() && linha >= 0 && linha != qryContas->Linha())
                    qryContas->IrPara(linha);
            });
}

// Moving through the list follows the current row, whatever the state
// (the buttons hide while an account is edited); editing takes the manage
// right and a user's account (from 1000).
void TF_Zeq_Plano_Contas::LigarCiclo()
{
    using S = TSituacaoCadastro;
    TCicloCadastro &ciclo = Ciclo();
    // Rows count from 0. In a list of 5, row 0 allows only Próximo, row 4 only Anterior, and the
    // rows between allow both.
    ciclo.DefinirAcao(QStringLiteral("Anterior"),
                      [this](const S &s) { return !s.ListaVazia && qryContas->Linha() > 0; });
    ciclo.DefinirAcao(QStringLiteral("Proximo"), [this](const S &s) {
        return !s.ListaVazia && qryContas->Linha() < qryContas->Quantidade() - 1;
    });
    ciclo.DefinirAcao(TAcaoCadastro::Editar, [this](const S &s) {
        return s.Navegando() && s.Gerencia && !s.ListaVazia && qryContas->Valor(QStringLiteral("CONTA")).toInt() >= 1000;
    });
    LigarBotao(btAnterior, QStringLiteral("Anterior"), TVisivel::Navegando);
    LigarBotao(btProximo, QStringLiteral("Proximo"), TVisivel::Navegando);
    LigarBotoesPadrao(btNovo, btEditar, btExcluir, btSalvar, btCancelar, btFechar, TVisivel::Navegando);
    LigarBotao(btImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarCamposEdicao({tsDetalhes});
    TituloAcoes = QStringLiteral("Atenção!!!");
}

// With the tab bar locked during an edit, the grid and the inactive accounts box on the first page
// are out of reach, so neither can move the row or reopen the list under the fields being edited.
void TF_Zeq_Plano_Contas::EstadoMudou()
{
    pcPaginas->tabBar()->setEnabled(Ciclo().Navegando());
}

// The text that identifies this window in the audit lines: AuditStr when it has been set,
// otherwise the window title.
QString TF_Zeq_Plano_Contas::Auditoria() const
{
    return AuditStr.isEmpty() ? windowTitle() : AuditStr;
}

// Reads the list again and, for a number above 0, goes back to that account. With 0 the position
// is left as the opening gives it, which suits the first opening and a deletion.
void TF_Zeq_Plano_Contas::Abrir(int conta)
{
    qryContas->Fechar();
    qryContas->DefinirSQL(fpc_SQLLista.arg(ckInativas->isChecked() ? QString() : QStringLiteral(" and ativa = 'S'")));
    qryContas->Abrir();
    if (conta > 0)
        qryContas->Localizar(QStringLiteral("CONTA"), conta);
    grdContas->resizeColumnsToContents();
    grdContas->horizontalHeader()->setStretchLastSection(true);
    // Called directly instead of waiting for RegistroMudou, so the details also match a list that
    // came back empty.
    MostrarConta(ContaAtual());
    // The right is checked again at each opening. Both flags must be set before AtualizarBotoes,
    // because the conditions of the actions, such as Editar, depend on them.
    Ciclo().DefinirGerencia(ConfAcessos1().Conferir(ChaveGerencia));
    Ciclo().DefinirListaVazia(qryContas->Quantidade() == 0);
    AtualizarBotoes();
}

// Copies the current row into a record. An empty list gives a default record, so callers need no
// test of their own.
TContaPlano TF_Zeq_Plano_Contas::ContaAtual() const
{
    TContaPlano c;
    if (qryContas->Quantidade() == 0)
        return c;
    // Trimmed so that padding in a text column does not spoil comparisons such as the one with
    // "S".
    const auto texto = [this](const char *campo) { return qryContas->Valor(QString::fromLatin1(campo)).toString().trimmed(); };
    c.Conta = qryContas->Valor(QStringLiteral("CONTA")).toInt();
    c.Nome = texto("NOME");
    c.Descricao = texto("DESCRICAO");
    c.Variavel = texto("VARIAVEL");
    // Kept as a QVariant because a null type is different from 0, which is "Impostos".
    c.Tipo = qryContas->Valor(QStringLiteral("TIPO"));
    c.Ativa = texto("ATIVA");
    c.PassaProximoMes = texto("PASSA_PROXIMO_MES");
    c.OrdemImpressao = qryContas->Valor(QStringLiteral("ORDEM_IMPRESSAO")).toInt();
    c.TipoValor = qryContas->Valor(QStringLiteral("TIPO_VALOR")).toInt();
    c.RecebeLancamento = qryContas->Valor(QStringLiteral("RECEBE_LANCAMENTO")).toInt();
    c.Resumo = texto("RESUMO");
    c.Competencia = texto("COMPETENCIA");
    c.Classificacao = qryContas->Valor(QStringLiteral("CLASSIFICACAO")).toInt();
    c.Decimais = qryContas->Valor(QStringLiteral("DECIMAIS")).toInt();
    c.UsarExecucao = texto("USAR_EXECUCAO");
    return c;
}

void TF_Zeq_Plano_Contas::MostrarConta(const TContaPlano &c)
{
    edNome->setText(c.Nome);
    edDescricao->setText(c.Descricao);
    edConta->setValue(c.Conta);
    // "C_TAXA" shows as "TAXA"; a name with fewer than two characters leaves the field empty.
    edVariavel->setText(c.Variavel.mid(2));
    cbTipoValor->setCurrentIndex(c.TipoValor);
    // Index -1 leaves the combo with nothing selected, and ContaDaTela turns it back into a null
    // type, so an account without a type does not become "Impostos" just by being saved.
    cbTipo->setCurrentIndex(ValorNulo(c.Tipo) ? -1 : c.Tipo.toInt());
    cbLancamentos->setCurrentIndex(c.RecebeLancamento);
    ckPassa->setChecked(c.PassaProximoMes == QStringLiteral("S"));
    edOrdem->setValue(c.OrdemImpressao);
    ckResumo->setChecked(c.Resumo == QStringLiteral("S"));
    ckAtiva->setChecked(c.Ativa == QStringLiteral("S"));
    edDecimais->setValue(c.Decimais);
    // Any value other than "S", an empty one included, shows as "Não" and is therefore saved as
    // "N".
    cbUsarExecucao->setCurrentIndex(c.UsarExecucao == QStringLiteral("S") ? 0 : 1);
}

// Starts from FEditada so that values without a control, such as Competencia and Classificacao,
// reach Gravar unchanged. It is meaningful only after EntrarEdicao has loaded that record on the
// screen.
TContaPlano TF_Zeq_Plano_Contas::ContaDaTela() const
{
    TContaPlano c = FEditada;
    c.Conta = edConta->value();
    c.Nome = edNome->text();
    c.Descricao = edDescricao->text();
    c.Variavel = QStringLiteral("C_") + edVariavel->text();
    c.Tipo = cbTipo->currentIndex() < 0 ? QVariant() : QVariant(cbTipo->currentIndex());
    // A stored code outside the list leaves no selection, index -1, which is saved as 0, the first
    // item. The same holds for the next line.
    c.TipoValor = std::max(0, cbTipoValor->currentIndex());
    c.RecebeLancamento = std::max(0, cbLancamentos->currentIndex());
    c.PassaProximoMes = ckPassa->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    c.OrdemImpressao = edOrdem->value();
    c.Resumo = ckResumo->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    c.Ativa = ckAtiva->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    // The decimals pass through the type's rule again here, so the saved value follows it whatever
    // the field shows.
    c.Decimais = PlanoContas::DecimaisDoTipo(c.Tipo, edDecimais->value());
    // The first letter of "Sim" or "Não" is the stored code, so these texts cannot be reworded
    // freely.
    c.UsarExecucao = cbUsarExecucao->currentText().left(1);
    return c;
}

// Type 0 locks both the print order and the decimals, type 1 opens only the order, and type 2
// opens both. With no type chosen (-1) the order is open and the decimals are locked. The decimals
// shown are then adjusted to the type.
void TF_Zeq_Plano_Contas::MudarTipo()
{
    const int tipo = cbTipo->currentIndex();
    edOrdem->setEnabled(tipo != 0);
    edDecimais->setEnabled(tipo > 1);
    edDecimais->setValue(PlanoContas::DecimaisDoTipo(tipo < 0 ? QVariant() : QVariant(tipo), edDecimais->value()));
}

void TF_Zeq_Plano_Contas::Mostrar(const TRecusaConta &recusa)
{
    Dialogos().Mensagem(recusa.Titulo, recusa.Mensagem, recusa.Erro ? IDialogos::TIcone::Erro : IDialogos::TIcone::Aviso);
}

// The users' accounts are numbered from 1001: a number left below 1000
// brings the clerk back to the field. Only a move inside the window counts,
// not a message box or another window taking the focus away.
bool TF_Zeq_Plano_Contas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edConta && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // The call is queued because the focus is still moving at this point; asking for it back
        // at once would compete with that move. The state and the number are read when the call
        // runs, not when the focus left. An existing account has the field disabled and is never
        // sent back, and 1000 itself is accepted.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(
                edConta,
                [this] {
                    if (Ciclo().EmEdicao() && edConta->isEnabled() && edConta->value() < 1000)
                        edConta->setFocus();
                },
                Qt::QueuedConnection);
    }
    // The event is passed on, not consumed, so the spin box still does its own work on losing the
    // focus.
    return TfrmCicloCadastro::eventFilter(objeto, evento);
}

// The cycle is already editing or inserting: the details take input, so
// the name may take the focus.
void TF_Zeq_Plano_Contas::EntrarEdicao(bool nova)
{
    // MostrarConta comes before MudarTipo, which works on the type and decimals it loads.
    MostrarConta(FEditada);
    AtualizarBotoes();
    // The number identifies the account, so it can be typed only while the account is new.
    edConta->setEnabled(nova);
    // Needed even though the combo's signal calls it too: the signal does not fire when the type
    // is the same as before, and when it does fire inside MostrarConta the decimals of this
    // account are not loaded yet.
    MudarTipo();
    pcPaginas->setCurrentWidget(tsDetalhes);
    edNome->setFocus();
}

void TF_Zeq_Plano_Contas::btNovoClick()
{
    CicloNovo();
}

// Prepares a blank account with the number PlanoContas proposes, which the clerk may change.
// Competencia has no field on the screen, so it is set here and travels to Gravar inside FEditada.
void TF_Zeq_Plano_Contas::IniciarInsercao()
{
    FEditada = TContaPlano();
    FEditada.Conta = PlanoContas::ProximaConta(Info.Modulo);
    FEditada.Competencia = Info.Competencia;
    EntrarEdicao(true);
}

// A system account (below 1000) is refused with its message, also when the
// button is not what asked.
void TF_Zeq_Plano_Contas::btEditarClick()
{
    // When the action is disabled, only a refusal of the account number is explained. If something
    // else blocks it, such as a missing manage right, and the number is accepted, the click ends
    // without a message.
    if (Ciclo().Habilitada(TAcaoCadastro::Editar)) {
        CicloEditar();
        return;
    }
    const TRecusaConta recusa = PlanoContas::RecusaEdicao(ContaAtual().Conta);
    if (recusa.Recusada())
        Mostrar(recusa);
}

// Repeats the refusal test on the account actually read. The exception leaves before FEditada is
// replaced and before any field is opened.
void TF_Zeq_Plano_Contas::IniciarEdicao()
{
    const TContaPlano atual = ContaAtual();
    const TRecusaConta recusa = PlanoContas::RecusaEdicao(atual.Conta);
    if (recusa.Recusada()) {
        Mostrar(recusa);
        throw EAbortado(recusa.Mensagem);
    }
    FEditada = atual;
    EntrarEdicao(false);
}

bool TF_Zeq_Plano_Contas::btSalvarClick()
{
    return CicloSalvar();
}

// A refused account is told with its own title and stays in edit; a
// failure of the server shows under "Atenção!!!".
void TF_Zeq_Plano_Contas::GravarRegistro(TOperacao operacao)
{
    const TContaPlano conta = ContaDaTela();
    const TRecusaConta recusa = PlanoContas::RecusaGravacao(conta);
    if (recusa.Recusada()) {
        Mostrar(recusa);
        // The refusal is recognised by its exact text, so rewording that message in PlanoContas
        // would stop the field from being cleared.
        if (recusa.Mensagem == QStringLiteral("Nome da Variável inválido!"))
            edVariavel->clear();
        edVariavel->setFocus();
        throw EAbortado(recusa.Mensagem);
    }
    PlanoContas::Gravar(Info.Modulo, conta, operacao == opInserir, ChaveGerencia, Auditoria());
    // Reached only when Gravar did not throw, so RegistroGravado looks for an account that was
    // really stored.
    FGravada = conta.Conta;
}

// The list is in name order, so a new or renamed account may land on another row; it is found
// again by number. An account saved as inactive is missing from the list while the box is clear.
void TF_Zeq_Plano_Contas::RegistroGravado()
{
    pcPaginas->setCurrentWidget(tsPrincipal);
    Abrir(FGravada);
}

void TF_Zeq_Plano_Contas::btCancelarClick()
{
    CicloCancelar();
}

void TF_Zeq_Plano_Contas::EdicaoCancelada()
{
    // The cycle has already left the edit, so its previous state is what tells a cancelled
    // inclusion from a cancelled change.
    AuditarAcessoNoPrograma(ChaveGerencia, QStringLiteral("Cancelou ") +
                                               (Ciclo().EstadoAnterior() == TEstadoCadastro::Inserindo ? QStringLiteral("inclusão") : QStringLiteral("alteração")) +
                                               QStringLiteral(" conta  (") + Auditoria() + u')');
    pcPaginas->setCurrentWidget(tsPrincipal);
    // The dataset's row did not follow the edit, so this is the account selected before it began,
    // also after a cancelled inclusion. The number is read before Abrir closes the dataset.
    Abrir(qryContas->Valor(QStringLiteral("CONTA")).toInt());
}

void TF_Zeq_Plano_Contas::btExcluirClick()
{
    CicloExcluir();
}

// A system account or one with movements is refused before any question.
bool TF_Zeq_Plano_Contas::ConfirmarExclusao()
{
    const TContaPlano conta = ContaAtual();
    const TRecusaConta recusa = PlanoContas::RecusaExclusao(Info.Modulo, conta.Conta);
    if (recusa.Recusada()) {
        Mostrar(recusa);
        return false;
    }
    return Dialogos().Pergunta(QStringLiteral("Confirmação"),
                               QStringLiteral("Confirma a Deleção do Elemento ") + conta.Nome + u'?');
}

// Takes the account from the current row, the same one ConfirmarExclusao asked about, so the row
// must not move between the two. The list reopens without a number because that account is gone.
void TF_Zeq_Plano_Contas::ExcluirRegistro()
{
    PlanoContas::Excluir(Info.Modulo, ContaAtual(), ChaveGerencia, Auditoria());
    Abrir();
}

void TF_Zeq_Plano_Contas::btImprimirClick()
{
    TConjuntoDados *lista = qryContas.get();
    // A named local, so it stays in force until the method returns, covering the rewind and the
    // call that opens the preview.
    const TControlesDesabilitados desabilitados(*lista);
    // The report receives the grid's own dataset, so it is put back on the first row. The inactive
    // accounts box therefore also decides which accounts the report is given.
    lista->Primeiro();
    CreatePreview(
        [lista] {
            // DataSet is set while the pointer still has the concrete type; ownership then passes
            // to the base type that the preview expects. The dataset itself stays with the window.
            auto relatorio = std::make_unique<TQReport1_Contas>();
            relatorio->DataSet = lista;
            return std::unique_ptr<TRelatorioPadrao>(relatorio.release());
        },
        QStringLiteral("Plano de Contas"));
    // Written after CreatePreview returns, so a report that fails with an exception there leaves
    // no audit line.
    AuditarNoPrograma(QStringLiteral("Imprimiu relatório (") + Auditoria() + u')');
}
