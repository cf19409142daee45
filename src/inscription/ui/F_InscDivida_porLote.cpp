#include "F_InscDivida_porLote.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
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
#include "Parametros.h"
#include "TabelasModulo.h"
#include "ServicosDicionario.h"
#include "TravaFechamento.h"
#include "Win1252.h"
#include "cxProgressControl.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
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

const QString Chaves = QStringLiteral("KOLT_GERE_INSLT;UVE_USERS_SUPER");
const QString TituloErro = QStringLiteral("Erro");
const QString TituloLote = QStringLiteral("Inscrição em lote");
const QString Moeda = QStringLiteral("R$ #,##0.00");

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

TCampo Moedas(const QString &nome, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo);
    campo.FormatoExibicao = Moeda;
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

// The fields of the carnê list, in the grid's order.
void DefinirCamposCarnes(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO"), QMetaType::Int, QStringLiteral("Tipo"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFCARNE"), QMetaType::Int, QStringLiteral("Ref° Carnê")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("STATUS"), QMetaType::QString, QStringLiteral("Status do Carnê")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO_CARNE"), QMetaType::Int, QStringLiteral("Tipo do Carnê")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição")));
    dados.AdicionarCampo(Moedas(QStringLiteral("TOTAL"), QStringLiteral("Total")));
    dados.AdicionarCampo(Moedas(QStringLiteral("VLR_PAGO"), QStringLiteral("Valor Pago")));
    dados.AdicionarCampo(Moedas(QStringLiteral("VLR_DEVIDO"), QStringLiteral("Valor Devido")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("COMPETENCIA"), QMetaType::QString, QStringLiteral("Competência")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("AVISO"), QMetaType::QString, QStringLiteral("Aviso")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DEVEDOR"), QMetaType::Int, QStringLiteral("Devedor")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOMEDEVEDOR"), QMetaType::QString, QStringLiteral("Nome do Devedor")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("COMPETENCIA_BASE"), QMetaType::QString, QStringLiteral("Ano Base"), false));
}

void DefinirCamposLog(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_CARNE"), QMetaType::Int, QStringLiteral("Referencial do Carnê")));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("ID_INSCRICAO_DA"), QMetaType::Int, QStringLiteral("Ref. Dívida / Código Erro")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição"), true, 30));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("LOG"), QMetaType::QString, QStringLiteral("Log"), true, 255));
}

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
    TCampo valor = Moedas(QStringLiteral("VALOR_ATUALIZADO"), QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral(",0.00");
    dados.AdicionarCampo(valor);
}

// The plate as the clerk reads it ("AAA-9999").
class TMascaraPlaca
{
public:
    TMascaraPlaca() { FEditor.setInputMask(ConverterMascara(QStringLiteral("AAA-9999;0; ")).MascaraQt); }
    QString Formatar(const QString &placa)
    {
        FEditor.setText(placa);
        return FEditor.displayText().trimmed();
    }

private:
    QLineEdit FEditor;
};

QPushButton *Botao(const QString &texto, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    ImgBotao(botao, imagem);
    return botao;
}

} // namespace fInscDividaLote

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
    FFiltroMultas->AddCampos(QStringLiteral("a.placa_veiculo"), QStringLiteral("Placa do Veículo"), u'C', 7, 0, QString(),
                             QStringLiteral("U"));
    FFiltroMultas->AddCampos(QStringLiteral("a.renavam"), QStringLiteral("RENAVAM"), u'C', 11, 0, QString(), QString());
    FFiltroMultas->AddCampos(QStringLiteral("a.id_pessoa"), QStringLiteral("Código do Proprietário"), u'I', 10, 0,
                             QString(), QString());
}

TF_InscDivida_porLote::~TF_InscDivida_porLote() = default;

std::function<bool(TF_Filtra_Carne_PorLote &)> &TF_InscDivida_porLote::MostrarSelecao()
{
    static std::function<bool(TF_Filtra_Carne_PorLote &)> mostrar = [](TF_Filtra_Carne_PorLote &dialogo) {
        return dialogo.exec() == QDialog::Accepted && !dialogo.Abandonar;
    };
    return mostrar;
}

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
    cbOpcoes->addItems({QStringLiteral("Inscrever devedor do carnê"), QStringLiteral("Inscrever devedor do cadastro")});
    auto *menu = new QMenu(BT_Filtrar);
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
    grdCarnes = new TGradeKolt(pgcCarnes);
    FCarnes = new TConjuntoDados(QStringLiteral("Carnês"), this);
    DefinirCamposCarnes(*FCarnes);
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
    auto *linhaProgresso = new QHBoxLayout;
    linhaProgresso->addWidget(pbProgresso, 1);
    linhaProgresso->addWidget(btParar);
    layoutLog->addLayout(linhaProgresso);
    layoutLog->addWidget(pbParcelas);
    grdLog = new TGradeKolt(paginaLog);
    FLog = new TConjuntoDados(QStringLiteral("Log"), this);
    DefinirCamposLog(*FLog);
    FLog->CriarDados();
    grdLog->setModel(FLog);
    layoutLog->addWidget(grdLog, 1);
    pgcCarnes->addTab(paginaLog, QStringLiteral("L&og"));
    centro->addWidget(pgcCarnes, 1);
    layout->addLayout(centro, 1);
    layout->addLayout(lateral);

    connect(BT_Inscrever, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { InscreverCarnes(); }); });
    connect(btnImprimirGridCarnes, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { PrintGrid(*grdCarnes, FTituloImpressao, QString(), true, 30000); }); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Abrir(); }); });
    connect(bt_salvar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { ExportaCxGrid(*grdLog, true, QStringLiteral("XLS")); }); });
    connect(BT_Fechar, &QPushButton::clicked, this, [this] { close(); });
    return pagina;
}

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
    QTimer::singleShot(0, this, [this] { ExecutarAcao(this, [this] { Abrir(); }); });
}

bool TF_InscDivida_porLote::EmExecucao() const
{
    return FEmExecucao;
}

void TF_InscDivida_porLote::Abrir()
{
    using namespace fInscDividaLote;
    FChaveAuditada = ChaveAuditada();
    TF_Filtra_Carne_PorLote dialogo(this);
    dialogo.xTipoLivro = QStringLiteral("D");
    if (!MostrarSelecao()(dialogo)) {
        // Deferred: the window may still be answering its own show.
        QTimer::singleShot(0, this, [this] { FecharJanela(); });
        return;
    }
    Modulo = dialogo.TipoLancamento;
    const bool amigavel = dialogo.CobrancaAmigavel();
    Livro = amigavel ? -1 : dialogo.LivroSelecionado;
    setWindowTitle(amigavel ? QStringLiteral("Enviar para Cobrança Amigável em Lote")
                            : QStringLiteral("Inscrição da Dívida Ativa em Lote"));
    lbLivro->setText(amigavel ? QString() : dialogo.DescricaoLivro);
    FTituloImpressao = (amigavel ? QStringLiteral("Listagem de Carnês para Envio a Cobrança Amigável em Lote - ")
                                 : QStringLiteral("Listagem de Carnês para Inscrição de Dívida em Lote - "))
                       + Modulo + QLatin1Char('\n') + FFiltroCarnes->LinhaApres;
    dData = dialogo.DataInscricao();
    const int devedor = ParametroValor(QStringLiteral("INSDEVCC"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt();
    cbOpcoes->setVisible(devedor < 2);
    cbOpcoes->setCurrentIndex(qBound(0, devedor, 1));
    FCronometro->Zerar();
    if (Modulo == QLatin1String("WEXL"))
        AbrirMultas(dialogo);
    else
        AbrirCarnes(dialogo);
}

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
    FFiltroCarnes->LimpaCampos();
    FFiltroCarnes->AddCampos(QStringLiteral("CR.aviso"), QStringLiteral("Nº de Aviso"), u'C', 6, 0, QString(), QString());
    FFiltroCarnes->AddCampos(QStringLiteral("CR.Status"), QStringLiteral("Status"), u'I', 4, 0, QString(), QString());
    FFiltroCarnes->AddCampos(QStringLiteral("Vlr_Pago"), QStringLiteral("Valor Pago"), u'F', 10, 2, QString(), QString());
    FFiltroCarnes->AddCampos(QStringLiteral("CR.Devedor"), QStringLiteral("Devedor"), u'I', 10, 0, QString(), QString());
    FFiltroCarnes->AddCampos(QStringLiteral("CR.Tributo"), QStringLiteral("Tributo"), u'C', 2, 0, QString(), QString());
    FFiltroCarnes->AddCampos(QStringLiteral("CR.TIPO_CARNE"), QStringLiteral("Tipo de Carnê"), u'I', 4, 0, QString(),
                             QString());
    AtivarFiltroCadastro();
    ListarCarnes();
}

// The dictionary filter over the module's main register (alias A of the
// list), without a condition until the clerk composes one. Only its
// composer is wanted: the register's own grid is never opened.
void TF_InscDivida_porLote::AtivarFiltroCadastro()
{
    FFiltro.FiltroCadastro.clear();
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
    const TSentencaLote sentenca = SentencaCarnesLote(FFiltro);
    FCarnes->Fechar();
    FCarnes->DefinirSQL(sentenca.Sql);
    for (const auto &[nome, valor] : sentenca.Valores)
        FCarnes->DefinirParametro(nome, valor);
    FCarnes->DefinirLinhasPorPagina(LinhasPorPaginaGrandes());
    FCarnes->Abrir();
    grdCarnes->setModel(FCarnes);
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

void TF_InscDivida_porLote::FiltrarCarnes()
{
    if (!FFiltroCarnes->Executar())
        return;
    FFiltro.Condicao = FFiltroCarnes->Resultado.trimmed();
    ImgBotao(BT_Filtrar, FFiltro.Condicao.isEmpty() ? 25 : 26);
    ListarCarnes();
}

// The register filter: its condition over the register (A) and its
// sub-dictionaries, references to the carnê taken as the data table's link
// to the register, inactive sub-dictionary rows counted too.
void TF_InscDivida_porLote::FiltrarCadastro()
{
    TConstrutorDeFiltro *composicao = FCadastro ? FCadastro->FilterObj() : nullptr;
    if (!composicao || !composicao->Executar())
        return;
    const QString condicao = composicao->Resultado.trimmed();
    const QString filtro = FiltroCadastroCarnes(condicao, DicCamposLink(Modulo).Campo_Dados_Link);
    if (filtro != FFiltro.FiltroCadastro) {
        FCarnes->Fechar();
        FFiltro.FiltroCadastro = filtro;
    }
    ListarCarnes();
}

void TF_InscDivida_porLote::InscreverCarnes()
{
    using namespace fInscDividaLote;
    if (FEmExecucao || TotalEncontrado == 0)
        return;
    TTravaFechamento trava(this);
    FEmExecucao = true;
    for (QWidget *w : std::initializer_list<QWidget *>{BT_Filtrar, BT_Inscrever, BT_Fechar, btnVoltar})
        w->setEnabled(false);
    FLog->Esvaziar();
    pgcCarnes->setTabVisible(1, true);
    pgcCarnes->setCurrentIndex(1);
    pgcCarnes->setTabVisible(0, false);
    bt_salvar->show();

    TOpcoesInscricaoLote opcoes;
    opcoes.Modulo = Modulo;
    opcoes.Modo = FFiltro.Modo;
    opcoes.DataVencimento = FFiltro.DataVencimento;
    opcoes.IntervaloVencimento = FFiltro.IntervaloVencimento;
    opcoes.InicioVencimento = FFiltro.InicioVencimento;
    opcoes.DataInscricao = dData;
    opcoes.Livro = Livro;
    const int devedor = ParametroValor(QStringLiteral("INSDEVCC"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt();
    opcoes.OrigemDevedor = devedor < 2 ? cbOpcoes->currentIndex() : devedor;
    opcoes.ProcessoPorLinha =
        ParametroValor(QStringLiteral("OCINDINS"), QStringLiteral("KOLT"), QStringLiteral("N")).toString() == QLatin1String("S");

    TResultadoInscricaoLote resultado;
    try {
        const QList<TLinhaCarneLote> linhas = LerCarnesLote(AliasPadrao, SentencaCarnesLote(FFiltro));
        FCarnes->Fechar();
        resultado = InscreverCarnesLote(linhas, opcoes, FProgresso.get(), FProgressoParcelas.get());
    } catch (...) {
        FEmExecucao = false;
        BT_Fechar->setEnabled(true);
        throw;
    }
    if (resultado.Cancelado) {
        VoltarAListaDeCarnes();
        return;
    }
    Livro = resultado.Livro;
    // The list is closed: only the log, its export and closing stay.
    btnImprimirGridCarnes->setEnabled(false);
    lbTotal->setText(QString::number(resultado.Processados));
    MostrarLog(resultado.Log);
    pgcCarnes->setTabVisible(1, true);
    FEmExecucao = false;
    BT_Fechar->setEnabled(true);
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
    for (QWidget *w : std::initializer_list<QWidget *>{BT_Filtrar, BT_Fechar, btnVoltar})
        w->setEnabled(true);
    ListarCarnes();
}

void TF_InscDivida_porLote::MostrarLog(const QList<TLogInscricaoLote> &log)
{
    FLog->Esvaziar();
    for (const TLogInscricaoLote &linha : log) {
        FLog->Adicionar();
        FLog->DefinirValor(QStringLiteral("ID_CARNE"), linha.Carne);
        FLog->DefinirValor(QStringLiteral("ID_INSCRICAO_DA"), linha.Resultado);
        FLog->DefinirValor(QStringLiteral("INSCRICAO"), linha.Inscricao);
        FLog->DefinirValor(QStringLiteral("LOG"), linha.Texto.left(255));
        FLog->Gravar();
    }
    if (FLog->Quantidade() > 0)
        FLog->Primeiro();
}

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
    mmOcorrencias->clear();
    ListarMultas();
}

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

void TF_InscDivida_porLote::FiltrarMultas()
{
    FFiltroMultas->Executar();
    ImgBotao(btFiltrarMultas, FFiltroMultas->Resultado.trimmed().isEmpty() ? 25 : 26);
    ListarMultas();
}

void TF_InscDivida_porLote::InscreverMultas()
{
    using namespace fInscDividaLote;
    if (FEmExecucao || FListaMultas.isEmpty())
        return;
    TTravaFechamento trava(this);
    FEmExecucao = true;
    for (QWidget *w : std::initializer_list<QWidget *>{btInscreverMultas, btFiltrarMultas, btnFecharMultas})
        w->setEnabled(false);
    mmOcorrencias->clear();
    pgcMultas->setTabVisible(1, true);
    pgcMultas->setCurrentIndex(1);
    btSalvarLogMultas->show();
    const TResultadoMultasLote resultado =
        InscreverMultasLote(FListaMultas, Livro, dData, FChaveAuditada, FProgressoMultas.get());
    if (resultado.Cancelado) {
        // Nothing was written: the list stays, ready for another try.
        FEmExecucao = false;
        pgcMultas->setTabVisible(1, false);
        pgcMultas->setCurrentIndex(0);
        btSalvarLogMultas->hide();
        for (QWidget *w : std::initializer_list<QWidget *>{btInscreverMultas, btFiltrarMultas, btnFecharMultas})
            w->setEnabled(true);
        return;
    }
    Livro = resultado.Livro >= 0 ? resultado.Livro : Livro;
    mmOcorrencias->setPlainText(resultado.Memo.join(QLatin1Char('\n')));
    FListaMultas.clear();
    FMultas->Esvaziar();
    btnImprimirGridMultas->setEnabled(false);
    FEmExecucao = false;
    btnFecharMultas->setEnabled(true);
    if (!resultado.Erro.isEmpty())
        Dialogos().Mensagem(TituloErro, QStringLiteral("Erro ao inscrever dívidas"), IDialogos::TIcone::Erro);
    else
        Dialogos().Mensagem(TituloLote, resultado.Mensagem(), IDialogos::TIcone::Informacao);
}

void TF_InscDivida_porLote::SalvarMemo(const QString &arquivo) const
{
    QString texto = mmOcorrencias->toPlainText();
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    GravarArquivoInteiro(arquivo, ParaWin1252(texto));
}

void TF_InscDivida_porLote::SalvarLogMultas()
{
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Log"), Info.Caminho,
                                                         QStringLiteral("Arquivo de Log (*.txt)"));
    if (!arquivo.isEmpty())
        SalvarMemo(arquivo);
}

#include "moc_F_InscDivida_porLote.cpp"
