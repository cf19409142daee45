/*
 * Shows the petitions, the electronic filing timeline and the parties of one execution on three
 * tabs, prints the petitions and changes the parties. Abrir loads the data, decides which tabs
 * show, and returns false after a message when there is none to show. It also sets FExecucao,
 * which the later actions use, so it must come before them. Adding or removing a party goes
 * through TPartesExecucao and then reloads parties and movements together, while printing runs a
 * fresh query for each petition.
 */
#include "PaginaPartesProcesso.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DadosPessoa.h"
#include "Dialogos.h"
#include "F_Imprime_Rel_Gerado.h"
#include "F_Padrao.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "PaginasProcesso.h"
#include "PartesProcesso.h"
#include "SincronizaGrade.h"
#include "frmCadPessoaContribuinte.h"
#include "frmImprimirSemPreview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These are tab positions in pcPartes, so they must follow the order of the addTab calls in
// Montar.
enum TAbaPartes { abaManual = 0, abaEletronica = 1, abaPartes = 2 };

// The format is a parameter because petitions show only the day, while movements show the hour and
// minute as well.
TCampo partespag_Data(const char *nome, const char *rotulo, const char *formato)
{
    TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::QDateTime, QString::fromUtf8(rotulo), true, 0, 14);
    campo.FormatoExibicao = QString::fromLatin1(formato);
    return campo;
}

void partespag_CamposPeticoes(TConjuntoDados &dados)
{
    dados.AdicionarCampo(partespag_Data("DATA_LOTE", "Data do Lote", "dd/MM/yyyy"));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NUM_LOTE"), QMetaType::Int, QStringLiteral("Nº Lote"), true, 0, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESCC_LOTE"), QMetaType::QString, QStringLiteral("Descrição do Lote"), true, 0, 30));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("MODELO_LOTE"), QMetaType::QString, QStringLiteral("Modelo"), true, 0, 30));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("STUACAO_LOTE"), QMetaType::QString, QStringLiteral("Situação do Lote"), true, 0, 12));
    // Has no column, but ImprimirPeticoes reads it to know which petitions to print.
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_PETICAO"), QMetaType::Int, QStringLiteral("ID Petição"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_PETICAO_MODELO"), QMetaType::Int, QStringLiteral("ID Modelo"), false));
}

void partespag_CamposPartes(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_PARTE"), QMetaType::Int, QStringLiteral("Parte"), true, 0, 5));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Nome / Razão Social"), true, 0, 34));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DOCUMENTO_FORMATADO"), QMetaType::QString, QStringLiteral("CPF / CNPJ"), true, 0, 18));
    TCampo tipo = NovoCampo(QStringLiteral("TP_PESSOA"), QMetaType::Int, QStringLiteral("Tipo"), true, 0, 10);
    tipo.TextoExibicao = [](const QVariant &v) { return TPartesExecucao::TextoTipo(v.toInt()); };
    dados.AdicionarCampo(tipo);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_LOGRADOURO"), QMetaType::QString, QStringLiteral("Logradouro"), true, 0, 26));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NR_ENDERECO"), QMetaType::QString, QStringLiteral("Número"), true, 0, 6));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("BAIRRO"), QMetaType::QString, QStringLiteral("Bairro"), true, 0, 16));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_MUNICIPIO"), QMetaType::QString, QStringLiteral("Município"), true, 0, 16));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("UF"), QMetaType::QString, QStringLiteral("UF"), true, 0, 3));
    // Has no column, but RemoverParte takes the person to remove from this field and not from
    // ID_PARTE.
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_PESSOA"), QMetaType::Int, QStringLiteral("ID Pessoa"), false));
}

void partespag_CamposMovimentos(TConjuntoDados &dados)
{
    dados.AdicionarCampo(partespag_Data("DT_MOVIMENTO", "Data", "dd/MM/yyyy hh:mm"));
    TCampo acao = NovoCampo(QStringLiteral("TP_ACAO"), QMetaType::Int, QStringLiteral("Ação"), true, 0, 10);
    acao.TextoExibicao = [](const QVariant &v) { return TPartesExecucao::TextoAcao(v.toInt()); };
    dados.AdicionarCampo(acao);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Nome / Razão Social"), true, 0, 34));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DOCUMENTO_FORMATADO"), QMetaType::QString, QStringLiteral("CPF / CNPJ"), true, 0, 18));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário"), true, 0, 20));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_PESSOA"), QMetaType::Int, QStringLiteral("ID Pessoa"), false));
}

// The grid only displays dados; the page owns the set, and its actions read the same set.
TGradeKolt *partespag_Grade(QWidget *pai, const char *nome, TConjuntoDados *dados)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(dados);
    SincronizarGradeConjunto(grade, dados);
    return grade;
}

QPushButton *partespag_Botao(QWidget *pai, const char *nome, const QString &texto, int figura)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, figura);
    return botao;
}

} // namespace

// Parties and movements have their SQL from the start and later change only a parameter; the
// petitions get theirs in Abrir. All three sets must exist before Montar, which gives them to the
// grids.
TPaginaPartesProcesso::TPaginaPartesProcesso(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("PaginaPartesProcesso"));
    FPeticoes = new TConjuntoDados(QStringLiteral("qryPeticoes"), this);
    partespag_CamposPeticoes(*FPeticoes);
    FPartes = new TConjuntoDados(QStringLiteral("qryPartes"), this);
    FPartes->DefinirSQL(TPartesExecucao::SQLPartes);
    partespag_CamposPartes(*FPartes);
    FMovimentos = new TConjuntoDados(QStringLiteral("qryPartesLog"), this);
    FMovimentos->DefinirSQL(TPartesExecucao::SQLMovimentos);
    partespag_CamposMovimentos(*FMovimentos);
    // The choice of a person sits behind a function so that it can be replaced. Whatever stands
    // here must return the person's number, since AdicionarParte takes zero or less to mean that
    // nobody was chosen.
    FEscolherPessoa = [this] {
        return TfrmCadPessoaContribuinte::Selecionar(QString(), aPesqTodos, QString(), false, false, false, window())
            .IDPessoa;
    };
    Montar();
}

void TPaginaPartesProcesso::Montar()
{
    // Made first because tsEletronico is created as its child. The other two tabs start as
    // children of the page, and addTab moves them into the tab widget. tsEletronico stays empty
    // until Abrir fills it.
    pcPartes = new QTabWidget(this);
    pcPartes->setObjectName(QStringLiteral("pcPartes"));
    tsPeticaoManual = MontarPeticoes();
    tsEletronico = new QWidget(pcPartes);
    tsEletronico->setObjectName(QStringLiteral("tsEletronico"));
    tsPartes = MontarPartes();
    pcPartes->addTab(tsPeticaoManual, QStringLiteral("Petição Manual"));
    pcPartes->addTab(tsEletronico, QStringLiteral("Peticionamento e Intimação Eletrônica"));
    pcPartes->addTab(tsPartes, QStringLiteral("Partes do Processo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcPartes);
}

QWidget *TPaginaPartesProcesso::MontarPeticoes()
{
    auto *aba = new QWidget(this);
    aba->setObjectName(QStringLiteral("tsPeticaoManual"));
    grdPeticoes = partespag_Grade(aba, "grdPeticoes", FPeticoes);
    edCopias = new QSpinBox(aba);
    edCopias->setObjectName(QStringLiteral("edCopias"));
    // A new spin box stands at 0, which this range lifts to 1, so one copy is the starting value
    // and zero copies cannot be asked for.
    edCopias->setRange(1, 99);
    cbImpressoras = new QComboBox(aba);
    cbImpressoras->setObjectName(QStringLiteral("cbImpressoras"));
    cbImpressoras->setMinimumWidth(220);
    btImprimir = new QToolButton(aba);
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    btImprimir->setText(QStringLiteral("&Imprimir"));
    btImprimir->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(btImprimir);
    menu->addAction(QStringLiteral("Modelo - Visualizar impressão (Selecionado)"), this,
                    [this] { ExecutarAcao(this, [this] { VisualizarSelecionada(); }); });
    menu->addAction(QStringLiteral("Modelo - Imprimir (Todos)"), this,
                    [this] { ExecutarAcao(this, [this] { ImprimirTodas(); }); });
    btImprimir->setMenu(menu);
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(new QLabel(QStringLiteral("Cópias:"), aba));
    barra->addWidget(edCopias);
    barra->addWidget(new QLabel(QStringLiteral("Impressora:"), aba));
    barra->addWidget(cbImpressoras);
    barra->addWidget(btImprimir);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(grdPeticoes, 1);
    layout->addLayout(barra);
    return aba;
}

QWidget *TPaginaPartesProcesso::MontarPartes()
{
    auto *aba = new QWidget(this);
    aba->setObjectName(QStringLiteral("tsPartes"));
    grdPartes = partespag_Grade(aba, "grdPartes", FPartes);
    grdMovimentos = partespag_Grade(aba, "grdMovimentos", FMovimentos);
    btAdicionar = partespag_Botao(aba, "btAdicionar", QStringLiteral("Adicionar"), 1);
    btRemover = partespag_Botao(aba, "btRemover", QStringLiteral("Remover"), 22);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Partes do Processo"), aba));
    botoes->addStretch();
    botoes->addWidget(btAdicionar);
    botoes->addWidget(btRemover);
    auto *movimentos = new QWidget(aba);
    auto *layoutMovimentos = new QVBoxLayout(movimentos);
    layoutMovimentos->setContentsMargins(0, 0, 0, 0);
    layoutMovimentos->addWidget(new QLabel(QStringLiteral("Movimentações das Partes"), movimentos));
    layoutMovimentos->addWidget(grdMovimentos);
    auto *divisor = new QSplitter(Qt::Vertical, aba);
    divisor->addWidget(grdPartes);
    divisor->addWidget(movimentos);
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(botoes);
    layout->addWidget(divisor, 1);
    connect(btAdicionar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AdicionarParte(); }); });
    connect(btRemover, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { RemoverParte(); }); });
    return aba;
}

void TPaginaPartesProcesso::Mostrar(int aba, bool visivel)
{
    pcPartes->setTabVisible(aba, visivel);
}

bool TPaginaPartesProcesso::Abrir(int execucao, const QString &processo)
{
    // Set before AtualizarPartes, which takes the execution from this field.
    FExecucao = execucao;
    FPeticoes->Fechar();
    FPeticoes->DefinirSQL(SqlPeticoesProcesso());
    FPeticoes->DefinirParametro(QStringLiteral("EXECUCAO"), execucao);
    FPeticoes->Abrir();
    AtualizarPartes();
    PreencherImpressoras();

    // The petitions must be open by now, since whether there are any is half of the choice; the
    // other half is whether the process is electronic.
    const TAbasPartes abas = AbasPartes(!FPeticoes->Vazio(), ProcessoEletronico(execucao));
    Mostrar(abaManual, abas.Manual);
    Mostrar(abaEletronica, abas.Eletronica);
    // The parties tab follows the electronic flag, so those two tabs appear together or not at
    // all.
    Mostrar(abaPartes, abas.Eletronica);
    if (abas.Nenhuma()) {
        // With the set closed, a later request to print stops at the Ativo test in
        // ImprimirPeticoes.
        FPeticoes->Fechar();
        Dialogos().Mensagem(QStringLiteral("Petições"),
                            QStringLiteral("Não há petições para o processo de execução selecionado!"),
                            IDialogos::TIcone::Aviso);
        return false;
    }
    const bool pode = TPartesExecucao::PodeManter();
    btAdicionar->setEnabled(pode);
    btRemover->setEnabled(pode);
    // Without the electronic pair only the petitions tab is left, and a bar with a single tab
    // offers no choice.
    pcPartes->tabBar()->setVisible(abas.Eletronica);
    // Starts on the petitions when that tab shows, else on the parties, which must then be visible
    // because the case of no tabs has already returned. An electronic process without petitions
    // therefore opens on index 2, not on the timeline at 1.
    pcPartes->setCurrentIndex(abas.Manual ? abaManual : abaPartes);

    if (abas.Eletronica) {
        // Abrir can run again for another process, so what the earlier timeline left is deleted
        // first. Only direct children are listed, because deleting a widget deletes its
        // descendants too, and a recursive list would still hold pointers to them.
        for (QWidget *anterior : tsEletronico->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            delete anterior;
        // Without a registered timeline the tab stays empty and Abrir still succeeds.
        if (TFabrica<ITimelineExecucao>::Registrada())
            TFabrica<ITimelineExecucao>::Criar()->Executar(JanelaDona(), tsEletronico, processo, execucao);
    }
    return true;
}

// Climbs from the parent to the nearest TfrmBase instead of asking window() at once, because the
// page may sit in a form embedded in another window. For a page inside a TfrmBase inside a main
// window, this gives the TfrmBase, where window() would give the main window. window() is the
// answer only when no such form is found.
QWidget *TPaginaPartesProcesso::JanelaDona() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<TfrmBase *>(w))
            return w;
    }
    return window();
}

// Parties and movements are reloaded together, so a party just added or removed and the list of
// movements on screen come from the same moment.
void TPaginaPartesProcesso::AtualizarPartes()
{
    for (TConjuntoDados *dados : {FPartes, FMovimentos}) {
        dados->Fechar();
        dados->DefinirParametro(QStringLiteral("EXECUCAO"), FExecucao);
        dados->Abrir();
    }
}

void TPaginaPartesProcesso::PreencherImpressoras()
{
    TImpressorasSistema impressoras;
    // A registered printer list takes the place of the system's; Qt is asked only when there is
    // none.
    if (TFabrica<IListaImpressoras>::Registrada()) {
        impressoras = TFabrica<IListaImpressoras>::Criar()->Executar();
    } else {
        impressoras.Nomes = QPrinterInfo::availablePrinterNames();
        impressoras.Padrao = QPrinterInfo::defaultPrinterName();
    }
    cbImpressoras->clear();
    cbImpressoras->addItems(impressoras.Nomes);
    // With printers A, B and C and B as the default, this selects 1. A default that is not in the
    // list gives -1, which leaves the box with nothing selected. The position is later passed to
    // ImprimeRel to name the printer, so the box must keep the order of the list.
    cbImpressoras->setCurrentIndex(impressoras.Nomes.indexOf(impressoras.Padrao));
}

// Only mrSim counts as consent; any other result of the timed message is a refusal.
bool TPaginaPartesProcesso::Confirmar(const QString &texto, const QString &titulo) const
{
    return Dialogos().MessageTimer(texto, titulo, IDialogos::TTipoMensagem::Confirmacao,
                                   IDialogos::btnSim | IDialogos::btnNao, TPartesExecucao::TempoConfirmacao())
           == IDialogos::mrSim;
}

// The question comes before the person search, and leaving either one ends the action with nothing
// changed.
void TPaginaPartesProcesso::AdicionarParte()
{
    if (!Confirmar(TPartesExecucao::PerguntaAdicionar, QStringLiteral("Adicionar Parte")))
        return;
    const int pessoa = FEscolherPessoa();
    if (pessoa <= 0)
        return;
    TPartesExecucao::Adicionar(FExecucao, pessoa);
    AtualizarPartes();
}

void TPaginaPartesProcesso::RemoverParte()
{
    if (FPartes->Vazio())
        return;
    // Read before the question is shown, so the answer applies to the party that was current when
    // the button was pressed, even if the current row changes while the message is open.
    const int pessoa = FPartes->Valor(QStringLiteral("ID_PESSOA")).toInt();
    if (!Confirmar(TPartesExecucao::PerguntaRemover, QStringLiteral("Remover Parte")))
        return;
    TPartesExecucao::Remover(FExecucao, pessoa);
    AtualizarPartes();
}

void TPaginaPartesProcesso::VisualizarSelecionada()
{
    ImprimirPeticoes(false);
}

void TPaginaPartesProcesso::ImprimirTodas()
{
    ImprimirPeticoes(true);
}

// Each petition's layout printed over that petition's row alone.
void TPaginaPartesProcesso::ImprimirPeticoes(bool todas)
{
    // Ativo is false before the first Abrir and after one that found nothing to show.
    if (!FPeticoes->Ativo() || FPeticoes->Vazio()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Não há petições adicionadas para impressão!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    QList<int> peticoes;
    // Rows are read by index through the model, which leaves the grid's current row where it is.
    // With petitions 11, 12 and 15 listed and the second one current, printing all gives 11, 12,
    // 15 and the preview gives just 12.
    if (todas) {
        for (int linha = 0; linha < FPeticoes->Quantidade(); ++linha)
            peticoes.append(FPeticoes->index(linha, FPeticoes->IndiceCampo(QStringLiteral("ID_PETICAO")))
                                .data(Qt::EditRole)
                                .toInt());
    } else {
        peticoes.append(FPeticoes->Valor(QStringLiteral("ID_PETICAO")).toInt());
    }
    for (int peticao : peticoes) {
        // A set of its own for each pass, so that the report gets one petition and neither
        // FPeticoes nor the grid moves. It lives until the end of the pass, after ImprimeRel has
        // returned.
        TConjuntoDados dados(QStringLiteral("qryPeticoes"));
        dados.DefinirSQL(SqlPeticoesProcesso(true));
        dados.DefinirParametro(QStringLiteral("EXECUCAO"), FExecucao);
        dados.DefinirParametro(QStringLiteral("PETICAO"), peticao);
        dados.Abrir();
        // Looked up for each petition, since petitions printed in one run need not share a layout.
        const int layout = LayoutPeticao(peticao);
        // Printing all uses the printer and the number of copies chosen on the page. The preview
        // passes neither and relies on the default arguments.
        if (todas)
            ImprimeRel(layout, dados, mdImprimir, 0, cbImpressoras->currentIndex(), edCopias->value());
        else
            ImprimeRel(layout, dados, mdVisualizar);
    }
}
