/*
 * Runs the window that sends carnês or vehicle fines in batch to active debt or, for carnês, to
 * friendly collection. AbrirSelecao shows the filter dialog, and Abrir copies its choices into the
 * window and goes to the page of the module, fines for WEXL and carnês otherwise. Each page then
 * lists, lets the clerk narrow the list with a composed filter, runs it and shows a log. Modulo,
 * Livro, dData and the filters link these steps. FEmExecucao marks a run and must be cleared on
 * every way out; exceptions go up to ExecutarAcao, which shows them.
 */
#include "F_InscDivida_porLote.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "ControleProgresso.h"
#include "Cronometro.h"
#include "Dialogos.h"
#include "DialogosEntrada.h"
#include "Excecoes.h"
#include "F_Filtra_Carne_PorLote.h"
#include "FuncoesArquivos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "TabelasModulo.h"
#include "ServicosDicionario.h"
#include "TravaFechamento.h"
#include "cxProgressControl.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace fInscDividaLote {

// The order of the keys is a ranking: ChaveAuditada takes the first one the clerk holds, and the
// fines run receives it.
const QString Chaves = QStringLiteral("KOLT_GERE_INSLT;UVE_USERS_SUPER");
const QString TituloErro = QStringLiteral("Erro");
const QString TituloLote = QStringLiteral("Inscrição em lote");

// The first of the keys the clerk holds (the first of all when none).
QString ChaveAuditada()
{
    const QStringList chaves = Chaves.split(QLatin1Char(';'));
    for (const QString &chave : chaves) {
        if (Acessos().Conferir(chave))
            return chave;
    }
    return chaves.constFirst();
}

// ListarMultas fills these fields by name, so a name changed here must change there too. DEVEDOR
// and PROPRIETARIO share one heading: the first holds the owner's number, the second a text.
void DefinirCamposMultas(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_MULTA"), QMetaType::Int, QStringLiteral("Identificação")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("PLACA_VEICULO"), QMetaType::QString, QStringLiteral("Placa"), true, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("RENAVAM"), QMetaType::QString, QStringLiteral("RENAVAM"), true, 11));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DT_INFRACAO"), QMetaType::QDate, QStringLiteral("Data Infração")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("VALOR_UFIR"), QMetaType::Int, QStringLiteral("Valor UFIR")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DT_VENCIMENTO"), QMetaType::QDate, QStringLiteral("Data Vencimento")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DEVEDOR"), QMetaType::Int, QStringLiteral("Proprietário")));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("PROPRIETARIO"), QMetaType::QString, QStringLiteral("Proprietário"), true, 60));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("ENQUADRAMENTO"), QMetaType::QString, QStringLiteral("Enquadramento"), true, 150));
    TCampo valor = NovoCampo(QStringLiteral("VALOR_ATUALIZADO"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral(",0.00");
    valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    dados.AdicionarCampo(valor);
}

// The plate as the clerk reads it ("AAA-9999").
class TMascaraPlaca
{
public:
    // A line edit that is never shown does the formatting: its mask puts the dash in, so ABC1234
    // reads ABC-1234. One object serves a whole listing, which spares converting the mask for each
    // row.
    TMascaraPlaca() { FEditor.setInputMask(ConverterMascara(QStringLiteral("AAA-9999;0; ")).MascaraQt); }
    QString Formatar(const QString &placa)
    {
        FEditor.setText(placa);
        // displayText() includes the mask's fixed characters and the blanks of unfilled positions;
        // the trim drops the blanks at the ends.
        return FEditor.displayText().trimmed();
    }

private:
    QLineEdit FEditor;
};

// The run's progress, with the header's counter following the rows done.
class TProgressoContado : public IControleProgresso
{
public:
    // Only references are kept, so the bar and the label must outlive this object; InscreverCarnes
    // makes it as a local for one run. A stop request is read from the wrapped bar.
    TProgressoContado(IControleProgresso &barra, QLabel &contador) : FBarra(barra), FContador(contador) {}
    void InitProgress(int maximo, const QString &texto, bool mostrarTempos) override
    {
        FFeitos = 0;
        FContador.setText(QStringLiteral("0"));
        FBarra.InitProgress(maximo, texto, mostrarTempos);
    }
    void UpdateProgress(const QString &textoComplementar) override
    {
        FContador.setText(QString::number(++FFeitos));
        FBarra.UpdateProgress(textoComplementar);
    }
    void EndProgress() override { FBarra.EndProgress(); }
    bool ParadaSolicitada() const override { return FBarra.ParadaSolicitada(); }

private:
    IControleProgresso &FBarra;
    QLabel &FContador;
    int FFeitos = 0;
};

QPushButton *Botao(const QString &texto, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    ImgBotao(botao, imagem);
    return botao;
}

} // namespace fInscDividaLote

// The pages come first because they create the bars and the stop button that the progress controls
// are given below. Only the fines filter gets its fields here: those of the carnê filter depend on
// the module and are declared in AbrirCarnes.
TF_InscDivida_porLote::TF_InscDivida_porLote(QWidget *pai)
    : TF_Padrao(QStringLiteral("Inscrição da Dívida Ativa em Lote"), pai)
    , FCronometro(std::make_unique<TCronometro>())
    , FFiltroCarnes(std::make_unique<TConstrutorDeFiltro>())
    , FFiltroMultas(std::make_unique<TConstrutorDeFiltro>())
{
    resize(980, 600);
    pgPaginas = new QStackedWidget(this);
    pgPaginas->addWidget(CriarPaginaCarnes());
    pgPaginas->addWidget(CriarPaginaMultas());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgPaginas);
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso, btParar);
    FProgressoParcelas = std::make_unique<TcxProgressControl>(pbParcelas);
    FProgressoMultas = std::make_unique<TcxProgressControl>(pbMultas);
    FFiltroCarnes->SetMode(TConstrutorDeFiltro::moSQL);
    FFiltroCarnes->NomeTela = QStringLiteral("F_InscDivida_porLote");
    FFiltroMultas->SetMode(TConstrutorDeFiltro::moSQL);
    FFiltroMultas->NomeTela = QStringLiteral("F_InscDivida_porLote");
    // The names carry the alias a because the composed condition goes as text into
    // SentencaMultasLote, so they must fit the aliases of that query.
    FFiltroMultas->AddCampos(QStringLiteral("a.placa_veiculo"), QStringLiteral("Placa do Veículo"), u'C', 7, 0, QString(),
                             QStringLiteral("U"));
    FFiltroMultas->AddCampos(QStringLiteral("a.renavam"), QStringLiteral("RENAVAM"), u'C', 11, 0, QString(), QString());
    FFiltroMultas->AddCampos(QStringLiteral("a.id_pessoa"), QStringLiteral("Código do Proprietário"), u'N', 10, 0,
                             QString(), QString());
}

// Defaulted here, where the types held by the unique_ptr members are complete; deleting them needs
// that.
TF_InscDivida_porLote::~TF_InscDivida_porLote() = default;

// Builds the list tab and the log tab with their buttons. FCarnes gets its fields here but no
// rows; ListarCarnes opens it and then ties it to the grid, while the log is created empty and
// tied at once.
QWidget *TF_InscDivida_porLote::CriarPaginaCarnes()
{
    using namespace fInscDividaLote;
    auto *pagina = new QWidget(this);
    auto *layout = new QHBoxLayout(pagina);
    auto *lateral = new QVBoxLayout;
    BT_Filtrar = Botao(QStringLiteral("Filtra&r"), 25, pagina);
    BT_Inscrever = Botao(QStringLiteral("&Executar"), 36, pagina);
    btnImprimirGridCarnes = Botao(QStringLiteral("&Imprimir"), 8, pagina);
    btnVoltar = Botao(QStringLiteral("&Voltar"), 12, pagina);
    btnVoltar->setToolTip(QStringLiteral("Voltar para o filtro"));
    bt_salvar = Botao(QStringLiteral("&Salvar"), 3, pagina);
    BT_Fechar = Botao(QStringLiteral("&Fechar"), 24, pagina);
    cbOpcoes = new QComboBox(pagina);
    // OrigemDevedor() receives the index of this combo, and Abrir sets it from a parameter held to
    // 0 or 1, so the order of the two items must stay.
    cbOpcoes->addItems({QStringLiteral("Inscrever devedor do carnê"), QStringLiteral("Inscrever devedor do cadastro")});
    auto *menu = new QMenu(BT_Filtrar);
    // Two filters narrow one list: the carnê's own fields, and those of the register it belongs
    // to. Each has its place in FFiltro, so composing one keeps the other.
    menu->addAction(QStringLiteral("Carnê"), this, [this] { ExecutarAcao(this, [this] { FiltrarCarnes(); }); });
    menu->addAction(QStringLiteral("Cadastro"), this, [this] { ExecutarAcao(this, [this] { FiltrarCadastro(); }); });
    BT_Filtrar->setMenu(menu);
    for (QWidget *w : std::initializer_list<QWidget *>{BT_Filtrar, BT_Inscrever, btnImprimirGridCarnes, btnVoltar,
                                                       bt_salvar, cbOpcoes})
        lateral->addWidget(w);
    lateral->addStretch();
    lateral->addWidget(BT_Fechar);

    auto *centro = new QVBoxLayout;
    auto *cabecalho = new QHBoxLayout;
    lbTotal = new QLabel(QStringLiteral("0"), pagina);
    lbTempo = new QLabel(QStringLiteral("00:00:00"), pagina);
    lbLivro = new QLabel(pagina);
    QFont negrito = lbLivro->font();
    negrito.setBold(true);
    lbLivro->setFont(negrito);
    cabecalho->addWidget(new QLabel(QStringLiteral("Total de Carnês Encontrados:"), pagina));
    cabecalho->addWidget(lbTotal);
    cabecalho->addSpacing(20);
    cabecalho->addWidget(new QLabel(QStringLiteral("Tempo de Pesquisa:"), pagina));
    cabecalho->addWidget(lbTempo);
    cabecalho->addSpacing(20);
    cabecalho->addWidget(lbLivro, 1);
    centro->addLayout(cabecalho);

    pgcCarnes = new QTabWidget(pagina);
    // Each grid keeps its layout under its own name.
    grdCarnes = new TGradeKolt(pgcCarnes);
    grdCarnes->setObjectName(QStringLiteral("grdCarnes"));
    FCarnes = new TConjuntoDados(QStringLiteral("Carnês"), this);
    DefinirCamposCarnesLote(*FCarnes);
    // The list is tab 0 and the log tab 1; the other methods address them by these numbers.
    pgcCarnes->addTab(grdCarnes, QStringLiteral("Carnês"));
    auto *paginaLog = new QWidget(pgcCarnes);
    auto *layoutLog = new QVBoxLayout(paginaLog);
    pbProgresso = new QProgressBar(paginaLog);
    pbParcelas = new QProgressBar(paginaLog);
    for (QProgressBar *barra : {pbProgresso, pbParcelas}) {
        barra->setTextVisible(true);
        barra->setValue(0);
    }
    // The stop button beside the upper bar: enabled while a run goes on.
    btParar = new QPushButton(QStringLiteral("&Parar"), paginaLog);
    btParar->setEnabled(false);
    btParar->hide();
    auto *linhaProgresso = new QHBoxLayout;
    linhaProgresso->addWidget(pbProgresso, 1);
    linhaProgresso->addWidget(btParar);
    layoutLog->addLayout(linhaProgresso);
    layoutLog->addWidget(pbParcelas);
    grdLog = new TGradeKolt(paginaLog);
    grdLog->setObjectName(QStringLiteral("grdLog"));
    grdLog->horizontalHeader()->setStretchLastSection(true);   // the log's text takes the free width
    FLog = new TConjuntoDados(QStringLiteral("Log"), this);
    DefinirCamposLogLote(*FLog);
    FLog->CriarDados();
    grdLog->setModel(FLog);
    layoutLog->addWidget(grdLog, 1);
    pgcCarnes->addTab(paginaLog, QStringLiteral("L&og"));
    centro->addWidget(pgcCarnes, 1);
    layout->addLayout(centro, 1);
    layout->addLayout(lateral);

    connect(BT_Inscrever, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { InscreverCarnes(); }); });
    connect(btnImprimirGridCarnes, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { ImprimirCarnes(); }); });
    // No ExecutarAcao here, unlike the other buttons: AbrirSelecao calls it itself, since it must
    // know how the opening ended.
    connect(btnVoltar, &QPushButton::clicked, this, [this] { AbrirSelecao(); });
    connect(bt_salvar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { ExportaCxGrid(*grdLog, true, QStringLiteral("XLS")); }); });
    connect(BT_Fechar, &QPushButton::clicked, this, [this] { close(); });
    return pagina;
}

// Unlike the carnês, the fines are put into their set row by row by ListarMultas, so the grid gets
// its model once, here. The second tab holds the messages and the bar of a run.
QWidget *TF_InscDivida_porLote::CriarPaginaMultas()
{
    using namespace fInscDividaLote;
    auto *pagina = new QWidget(this);
    auto *layout = new QHBoxLayout(pagina);
    auto *lateral = new QVBoxLayout;
    btFiltrarMultas = Botao(QStringLiteral("Filtra&r"), 25, pagina);
    btInscreverMultas = Botao(QStringLiteral("&Executar"), 36, pagina);
    btnImprimirGridMultas = Botao(QStringLiteral("&Imprimir"), 8, pagina);
    btSalvarLogMultas = Botao(QStringLiteral("&Salvar"), 3, pagina);
    btnFecharMultas = Botao(QStringLiteral("&Fechar"), 24, pagina);
    for (QWidget *w : std::initializer_list<QWidget *>{btFiltrarMultas, btInscreverMultas, btnImprimirGridMultas,
                                                       btSalvarLogMultas})
        lateral->addWidget(w);
    lateral->addStretch();
    lateral->addWidget(btnFecharMultas);

    pgcMultas = new QTabWidget(pagina);
    auto *inscricoes = new QWidget(pgcMultas);
    auto *layoutInscricoes = new QVBoxLayout(inscricoes);
    auto *cabecalho = new QHBoxLayout;
    lbTotalMultas = new QLabel(QStringLiteral("0"), inscricoes);
    lbTempoMultas = new QLabel(QStringLiteral("00:00:00"), inscricoes);
    cabecalho->addWidget(new QLabel(QStringLiteral("Total de Multas Encontradas:"), inscricoes));
    cabecalho->addWidget(lbTotalMultas);
    cabecalho->addSpacing(20);
    cabecalho->addWidget(new QLabel(QStringLiteral("Tempo de Pesquisa:"), inscricoes));
    cabecalho->addWidget(lbTempoMultas);
    cabecalho->addStretch();
    layoutInscricoes->addLayout(cabecalho);
    grdMultas = new TGradeKolt(inscricoes);
    grdMultas->setObjectName(QStringLiteral("grdMultas"));
    FMultas = new TConjuntoDados(QStringLiteral("Multas"), this);
    DefinirCamposMultas(*FMultas);
    FMultas->CriarDados();
    grdMultas->setModel(FMultas);
    layoutInscricoes->addWidget(grdMultas, 1);
    pgcMultas->addTab(inscricoes, QStringLiteral("&Inscrições"));

    auto *erros = new QWidget(pgcMultas);
    auto *layoutErros = new QVBoxLayout(erros);
    layoutErros->addWidget(new QLabel(QStringLiteral("Ocorrências:"), erros));
    mmOcorrencias = new QPlainTextEdit(erros);
    mmOcorrencias->setReadOnly(true);
    layoutErros->addWidget(mmOcorrencias, 1);
    layoutErros->addWidget(new QLabel(QStringLiteral("Multas:"), erros));
    pbMultas = new QProgressBar(erros);
    pbMultas->setTextVisible(true);
    pbMultas->setValue(0);
    layoutErros->addWidget(pbMultas);
    pgcMultas->addTab(erros, QStringLiteral("Err&os"));
    layout->addWidget(pgcMultas, 1);
    layout->addLayout(lateral);

    connect(btFiltrarMultas, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FiltrarMultas(); }); });
    connect(btInscreverMultas, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { InscreverMultas(); }); });
    connect(btnImprimirGridMultas, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            PrintGrid(*grdMultas,
                      QStringLiteral("Listagem de Multas para Inscrição de Dívida em Lote\n") + FFiltroMultas->LinhaApres,
                      QString(), true, 30000);
        });
    });
    connect(btSalvarLogMultas, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { SalvarLogMultas(); }); });
    connect(btnFecharMultas, &QPushButton::clicked, this, [this] { close(); });
    return pagina;
}

void TF_InscDivida_porLote::FormShow()
{
    TF_Padrao::FormShow();
    // The selection dialog opens once the window stands in its place.
    QTimer::singleShot(0, this, [this] { AbrirSelecao(); });
}

// The opening sequence, as the window's show and "&Voltar" run it. Its
// failure is shown and then closes the window, which has no list to offer.
void TF_InscDivida_porLote::AbrirSelecao()
{
    // ExecutarAcao shows an exception and doesn't pass it on, so this flag, set only after Abrir
    // has returned, is how a failure is noticed. A cancelled dialog is no failure: Abrir then
    // returns normally and asks for the closing itself.
    bool aberta = false;
    ExecutarAcao(this, [this, &aberta] {
        Abrir();
        aberta = true;
    });
    if (!aberta)
        QTimer::singleShot(0, this, [this] { FecharJanela(); });
}

bool TF_InscDivida_porLote::EmExecucao() const
{
    return FEmExecucao;
}

// Copies what the window needs out of the dialog, which lives only as long as this method, and
// hands over to the page of the module. The composed filters are cleared before the page opens,
// because opening it already lists with them.
void TF_InscDivida_porLote::Abrir()
{
    using namespace fInscDividaLote;
    FChaveAuditada = ChaveAuditada();
    TF_Filtra_Carne_PorLote dialogo(this);
    dialogo.xTipoLivro = QStringLiteral("D");
    // A registered ISelecaoInscricaoLote answers the dialog in place of the clerk; without one the
    // dialog runs modally and has to be accepted.
    const bool confirmada = TFabrica<ISelecaoInscricaoLote>::Registrada()
                                ? TFabrica<ISelecaoInscricaoLote>::Criar()->Executar(dialogo)
                                : dialogo.exec() == QDialog::Accepted;
    // Both are asked, since leaving the dialog by Esc rejects it without setting Abandonar.
    if (!confirmada || dialogo.Abandonar) {
        // Deferred: the window may still be answering its own show.
        QTimer::singleShot(0, this, [this] { FecharJanela(); });
        return;
    }
    Modulo = dialogo.TipoLancamento;
    const bool amigavel = dialogo.CobrancaAmigavel();
    // The dialog publishes a book even for friendly collection; -1 replaces it there, so that the
    // run isn't given a book the clerk never saw.
    Livro = amigavel ? -1 : dialogo.LivroSelecionado;
    setWindowTitle(amigavel ? QStringLiteral("Enviar para Cobrança Amigável em Lote")
                            : QStringLiteral("Inscrição da Dívida Ativa em Lote"));
    lbLivro->setText(amigavel ? QString() : dialogo.DescricaoLivro);
    FTituloImpressao = (amigavel ? QStringLiteral("Listagem de Carnês para Envio a Cobrança Amigável em Lote - ")
                                 : QStringLiteral("Listagem de Carnês para Inscrição de Dívida em Lote - "))
                       + Modulo;
    dData = dialogo.DataInscricao();
    const TParametrosInscricaoLote parametros = TParametrosInscricaoLote::Ler();
    cbOpcoes->setVisible(parametros.DevedorEscolhido());
    // A stored value beyond the two items is pulled to the nearer one: 5 gives 1 and -1 gives 0.
    cbOpcoes->setCurrentIndex(qBound(0, parametros.Devedor, 1));
    // A new selection starts without the filters of the last one.
    FFiltroCarnes->LimpaFiltro();
    FFiltroMultas->LimpaFiltro();
    FCronometro->Zerar();
    if (Modulo == QLatin1String("WEXL"))
        AbrirMultas(dialogo);
    else
        AbrirCarnes(dialogo);
}

// Puts the page back to its list state whatever it showed before, resets the filters and then
// lists. The run and print buttons are missing from the loop because ListarCarnes sets them by the
// number found.
void TF_InscDivida_porLote::AbrirCarnes(const TF_Filtra_Carne_PorLote &dialogo)
{
    pgPaginas->setCurrentIndex(0);
    FFiltro = dialogo.Filtro();
    FFiltro.Condicao.clear();
    pgcCarnes->setTabVisible(1, false);
    pgcCarnes->setCurrentIndex(0);
    pgcCarnes->setTabVisible(0, true);
    bt_salvar->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{BT_Filtrar, btnVoltar, BT_Fechar})
        w->setEnabled(true);
    FLog->Esvaziar();
    DeclararFiltroCarnesLote(*FFiltroCarnes, Modulo);
    AtivarFiltroCadastro();
    MostrarFiltroAtivo();
    ListarCarnes();
}

// The dictionary filter over the module's main register (alias A of the
// list), without a condition until the clerk composes one. Only its
// composer is wanted: the register's own grid is never opened.
void TF_InscDivida_porLote::AtivarFiltroCadastro()
{
    FFiltro.FiltroCadastro.clear();
    // Built anew for each selection: the module may have changed, and with it the register table.
    // The former dictionary is deleted by this assignment.
    FCadastro = std::make_unique<TDicionario_Dados>();
    FCadastro->Table = DicCamposLink(Modulo).Tabela_Principal;
    FCadastro->KeyField = QStringLiteral("REFERENCIAL");
    FCadastro->Options = TDicionario_Dados::ddUseFilter;
    FCadastro->LoadFields();
    FCadastro->SetFilter();
    FCadastro->FilterObj()->NomeTela = QStringLiteral("F_InscDivida_porLote");
}

// The list of the filter: its first page, the count from the server.
void TF_InscDivida_porLote::ListarCarnes()
{
    FCronometro->Zerar();
    FCronometro->Iniciar();
    // InscreverCarnes builds its sentence from the same FFiltro, which is what makes the run
    // select by the rules of this list.
    const TSentencaLote sentenca = SentencaCarnesLote(FFiltro);
    FCarnes->Fechar();
    FCarnes->DefinirSQL(sentenca.Sql);
    for (const auto &[nome, valor] : sentenca.Valores)
        FCarnes->DefinirParametro(nome, valor);
    FCarnes->DefinirLinhasPorPagina(LinhasPorPaginaGrandes());
    FCarnes->Abrir();
    grdCarnes->setModel(FCarnes);
    // The rows already read are counted here and the server counts the rest: 200 read and 1300
    // still to come give 1500. When all came at once the second query is skipped.
    TotalEncontrado = FCarnes->QuantidadeLida();
    if (!FCarnes->TodasLidas())
        TotalEncontrado += int(FCarnes->AgregarRestantes(FCarnes->IndiceCampo(QStringLiteral("REFERENCIAL")),
                                                         TAgregacao::Contagem)
                                   .Quantidade);
    FCronometro->Parar();
    lbTotal->setText(QString::number(TotalEncontrado));
    lbTempo->setText(FCronometro->TempoFormatado());
    BT_Inscrever->setEnabled(TotalEncontrado > 0);
    btnImprimirGridCarnes->setEnabled(TotalEncontrado > 0);
}

// A composer left without confirming changes nothing. A confirmed empty condition lifts the carnê
// filter; the register's condition stays as it was in both cases.
void TF_InscDivida_porLote::FiltrarCarnes()
{
    if (!FFiltroCarnes->Executar())
        return;
    FFiltro.Condicao = FFiltroCarnes->Resultado.trimmed();
    MostrarFiltroAtivo();
    ListarCarnes();
}

// The filter button's image: 26 while the carnê or the register filter
// narrows the list, 25 when none does.
void TF_InscDivida_porLote::MostrarFiltroAtivo()
{
    const bool ativo = !FFiltro.Condicao.isEmpty() || !FFiltro.FiltroCadastro.isEmpty();
    ImgBotao(BT_Filtrar, ativo ? 26 : 25);
}

// The list as it stands, titled with the filter it was composed with.
void TF_InscDivida_porLote::ImprimirCarnes()
{
    PrintGrid(*grdCarnes, FTituloImpressao + QLatin1Char('\n') + FFiltroCarnes->LinhaApres, QString(), true, 30000);
}

// The register filter: its condition over the register (A) and its
// sub-dictionaries, references to the carnê taken as the data table's link
// to the register, inactive sub-dictionary rows counted too.
void TF_InscDivida_porLote::FiltrarCadastro()
{
    // FCadastro exists only after AtivarFiltroCadastro has run. A missing composer and an
    // abandoned one both end here, with the list as it stood.
    TConstrutorDeFiltro *composicao = FCadastro ? FCadastro->FilterObj() : nullptr;
    if (!composicao || !composicao->Executar())
        return;
    const QString condicao = composicao->Resultado.trimmed();
    // The composed condition speaks of the register; this turns it into one for the carnê list,
    // through the field that links the module's data to the register.
    const QString filtro = FiltroCadastroCarnes(condicao, DicCamposLink(Modulo).Campo_Dados_Link);
    if (filtro != FFiltro.FiltroCadastro) {
        FCarnes->Fechar();
        FFiltro.FiltroCadastro = filtro;
    }
    MostrarFiltroAtivo();
    ListarCarnes();
}

// Runs the listed carnês and ends in one of three ways. An exception gives back only closing and
// the log's export and goes on to ExecutarAcao. A cancelled run returns to the list. Otherwise the
// log is filled and shown, also when the result carries an error text, which then goes into the
// message.
void TF_InscDivida_porLote::InscreverCarnes()
{
    using namespace fInscDividaLote;
    // The stop button has to work during a run, so the window may answer other events too; the
    // flag turns away a second run started inside the first.
    if (FEmExecucao || TotalEncontrado == 0)
        return;
    // Lives until the method is left, by return or by exception, so no way out needs to release it
    // by hand.
    TTravaFechamento trava(this);
    FEmExecucao = true;
    // Nothing that starts another action while the run goes on.
    for (QWidget *w : std::initializer_list<QWidget *>{BT_Filtrar, BT_Inscrever, BT_Fechar, btnVoltar,
                                                       btnImprimirGridCarnes, bt_salvar})
        w->setEnabled(false);
    FLog->Esvaziar();
    // The log is shown and selected before the list is hidden, so the tabs aren't left without a
    // visible current page between the steps.
    pgcCarnes->setTabVisible(1, true);
    pgcCarnes->setCurrentIndex(1);
    pgcCarnes->setTabVisible(0, false);
    bt_salvar->show();

    TOpcoesInscricaoLote opcoes;
    opcoes.Modulo = Modulo;
    // Mode and due limits are the ones the list was made with; taken from elsewhere, carnês could
    // be selected by one rule and instalments by another.
    opcoes.Modo = FFiltro.Modo;
    opcoes.DataVencimento = FFiltro.DataVencimento;
    opcoes.IntervaloVencimento = FFiltro.IntervaloVencimento;
    opcoes.InicioVencimento = FFiltro.InicioVencimento;
    opcoes.DataInscricao = dData;
    opcoes.Livro = Livro;
    const TParametrosInscricaoLote parametros = TParametrosInscricaoLote::Ler();
    opcoes.OrigemDevedor = parametros.OrigemDevedor(cbOpcoes->currentIndex());
    opcoes.ProcessoPorLinha = parametros.ProcessoPorLinha;

    TResultadoInscricaoLote resultado;
    btParar->show();
    try {
        // The grid may hold only its first page, so the run doesn't take its rows from there: they
        // are read with the list's sentence, and then the set is closed.
        const QList<TLinhaCarneLote> linhas = LerCarnesLote(AliasPadrao, SentencaCarnesLote(FFiltro));
        FCarnes->Fechar();
        TProgressoContado progresso(*FProgresso, *lbTotal);
        resultado = InscreverCarnesLote(linhas, opcoes, &progresso, FProgressoParcelas.get());
    } catch (...) {
        // Not a show: the window leaves its run state before the boundary
        // shows the error.
        FEmExecucao = false;
        btParar->hide();
        // Filter, run and back stay disabled, because the set behind the list may already be
        // closed by now.
        BT_Fechar->setEnabled(true);
        bt_salvar->setEnabled(true);
        throw;
    }
    btParar->hide();
    if (resultado.Cancelado) {
        VoltarAListaDeCarnes();
        return;
    }
    Livro = resultado.Livro;
    // The list is closed: only the log, its export and closing stay.
    btnImprimirGridCarnes->setEnabled(false);
    lbTotal->setText(QString::number(resultado.Processados));
    PreencherLogLote(*FLog, resultado.Log);
    pgcCarnes->setTabVisible(1, true);
    // State and buttons are restored before the message box, which would otherwise hold them back
    // until the clerk answers it.
    FEmExecucao = false;
    BT_Fechar->setEnabled(true);
    bt_salvar->setEnabled(true);
    if (!resultado.Erro.isEmpty())
        Dialogos().Mensagem(TituloErro, QStringLiteral("Erro ao inscrever dívidas:\r\n") + resultado.Erro,
                            IDialogos::TIcone::Erro);
    else
        Dialogos().Mensagem(TituloLote, resultado.Mensagem(), IDialogos::TIcone::Informacao);
}

// A run ended before it began (its process dialog cancelled): nothing was
// written, and the window shows the list again, as before the run.
void TF_InscDivida_porLote::VoltarAListaDeCarnes()
{
    FEmExecucao = false;
    pgcCarnes->setTabVisible(0, true);
    pgcCarnes->setCurrentIndex(0);
    pgcCarnes->setTabVisible(1, false);
    bt_salvar->hide();
    bt_salvar->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{BT_Filtrar, BT_Fechar, btnVoltar})
        w->setEnabled(true);
    // The run had closed FCarnes and used lbTotal as its counter, so listing again restores the
    // rows and the total, and with them the run and print buttons that the loop leaves out.
    ListarCarnes();
}

// Keeps the infraction dates and the parameters for the whole selection: ListarMultas needs them
// again at each change of filter, when the dialog is gone.
void TF_InscDivida_porLote::AbrirMultas(const TF_Filtra_Carne_PorLote &dialogo)
{
    pgPaginas->setCurrentIndex(1);
    FParametrosMultas = TParametrosMultasLote::Ler();
    FInfracaoInicial = dialogo.InfracaoInicial();
    FInfracaoFinal = dialogo.InfracaoFinal();
    pgcMultas->setTabVisible(1, false);
    pgcMultas->setCurrentIndex(0);
    btSalvarLogMultas->hide();
    btFiltrarMultas->setEnabled(true);
    ImgBotao(btFiltrarMultas, 25);
    mmOcorrencias->clear();
    ListarMultas();
}

// FListaMultas is what the run works on and FMultas a copy of it for the grid. Both are replaced
// together, so the clerk sees the fines that would be sent. Without a composed filter the
// condition is empty, and the dates and parameters alone select.
void TF_InscDivida_porLote::ListarMultas()
{
    using namespace fInscDividaLote;
    FCronometro->Zerar();
    FCronometro->Iniciar();
    const QString condicao = FFiltroMultas->Resultado.trimmed();
    FListaMultas = LerMultasLote(AliasPadrao, SentencaMultasLote(FInfracaoInicial, FInfracaoFinal, FParametrosMultas, condicao),
                                 FParametrosMultas);
    TMascaraPlaca placa;
    FMultas->Esvaziar();
    for (const TMultaLote &m : std::as_const(FListaMultas)) {
        FMultas->Adicionar();
        FMultas->DefinirValor(QStringLiteral("ID_MULTA"), m.IdMulta);
        // Only the grid's copy gets the dash; the plate in FListaMultas stays as it was read.
        FMultas->DefinirValor(QStringLiteral("PLACA_VEICULO"), placa.Formatar(m.Placa));
        FMultas->DefinirValor(QStringLiteral("RENAVAM"), m.Renavam);
        FMultas->DefinirValor(QStringLiteral("DT_INFRACAO"), m.Infracao);
        FMultas->DefinirValor(QStringLiteral("VALOR_UFIR"), m.ValorUfir);
        FMultas->DefinirValor(QStringLiteral("DT_VENCIMENTO"), m.Vencimento);
        FMultas->DefinirValor(QStringLiteral("DEVEDOR"), m.Devedor);
        FMultas->DefinirValor(QStringLiteral("PROPRIETARIO"), m.Proprietario);
        FMultas->DefinirValor(QStringLiteral("ENQUADRAMENTO"), m.Enquadramento);
        FMultas->DefinirValor(QStringLiteral("VALOR_ATUALIZADO"), m.Valor);
        FMultas->Gravar();
    }
    if (!FListaMultas.isEmpty())
        FMultas->Primeiro();
    FCronometro->Parar();
    lbTotalMultas->setText(QString::number(FListaMultas.size()));
    lbTempoMultas->setText(FCronometro->TempoFormatado());
    btInscreverMultas->setEnabled(!FListaMultas.isEmpty());
    btnImprimirGridMultas->setEnabled(!FListaMultas.isEmpty());
}

// The list is read again whatever Executar() answered, with the condition Resultado then holds;
// the button's image tells whether that is empty, 25, or not, 26.
void TF_InscDivida_porLote::FiltrarMultas()
{
    FFiltroMultas->Executar();
    ImgBotao(btFiltrarMultas, FFiltroMultas->Resultado.trimmed().isEmpty() ? 25 : 26);
    ListarMultas();
}

// Follows the path of InscreverCarnes, but takes the fines from memory instead of reading them
// again, has no stop button and leaves the list tab visible. A cancelled run enables every button
// of the page and keeps the fines; a finished one empties the list and leaves the filter and run
// buttons disabled.
void TF_InscDivida_porLote::InscreverMultas()
{
    using namespace fInscDividaLote;
    if (FEmExecucao || FListaMultas.isEmpty())
        return;
    TTravaFechamento trava(this);
    FEmExecucao = true;
    // Nothing that starts another action while the run goes on.
    const auto acoes = {btInscreverMultas, btFiltrarMultas, btnFecharMultas, btnImprimirGridMultas, btSalvarLogMultas};
    for (QPushButton *botao : acoes)
        botao->setEnabled(false);
    mmOcorrencias->clear();
    pgcMultas->setTabVisible(1, true);
    pgcMultas->setCurrentIndex(1);
    btSalvarLogMultas->show();
    TResultadoMultasLote resultado;
    try {
        // The memo follows the run line by line.
        resultado = InscreverMultasLote(FListaMultas, Livro, dData, FChaveAuditada, FProgressoMultas.get(),
                                        [this](const QString &linha) { mmOcorrencias->appendPlainText(linha); });
    } catch (...) {
        // Not a show: the window leaves its run state before the boundary
        // shows the error.
        FEmExecucao = false;
        btnFecharMultas->setEnabled(true);
        btSalvarLogMultas->setEnabled(true);
        throw;
    }
    if (resultado.Cancelado) {
        // Nothing was written: the list stays, ready for another try.
        FEmExecucao = false;
        pgcMultas->setTabVisible(1, false);
        pgcMultas->setCurrentIndex(0);
        btSalvarLogMultas->hide();
        for (QPushButton *botao : acoes)
            botao->setEnabled(true);
        return;
    }
    // A negative book in the result doesn't replace the one the window holds: with 12 here, a
    // result of -1 leaves 12 and a result of 15 gives 15.
    Livro = resultado.Livro >= 0 ? resultado.Livro : Livro;
    mmOcorrencias->setPlainText(resultado.Memo.join(QLatin1Char('\n')));
    // With the list empty, the check at the top turns away another run, so the same fines aren't
    // sent twice.
    FListaMultas.clear();
    FMultas->Esvaziar();
    btnImprimirGridMultas->setEnabled(false);
    FEmExecucao = false;
    btnFecharMultas->setEnabled(true);
    btSalvarLogMultas->setEnabled(true);
    if (!resultado.Erro.isEmpty())
        Dialogos().Mensagem(TituloErro, QStringLiteral("Erro ao inscrever dívidas"), IDialogos::TIcone::Erro);
    else
        Dialogos().Mensagem(TituloLote, resultado.Mensagem(), IDialogos::TIcone::Informacao);
}

// The text on screen is what gets saved, cut back into lines. An empty memo gives a list with one
// empty line, not an empty list.
void TF_InscDivida_porLote::SalvarMemo(const QString &arquivo) const
{
    GravarLogMultasLote(arquivo, mmOcorrencias->toPlainText().split(QLatin1Char('\n')));
}

void TF_InscDivida_porLote::SalvarLogMultas()
{
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Log"), Info.Caminho,
                                                         QStringLiteral("Arquivo de Log (*.txt)"));
    // An empty name means the clerk cancelled the file dialog; nothing is written then.
    if (!arquivo.isEmpty())
        SalvarMemo(arquivo);
}

#include "moc_F_InscDivida_porLote.cpp"
