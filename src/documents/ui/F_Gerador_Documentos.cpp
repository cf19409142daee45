/*
 * Keeps a module's document templates and merges them with table rows for preview, printing or
 * export. The current row of quDocumentos drives the pages: CodigoAtual and TabelaAtual read it,
 * and the text, parameters and selection follow from it. FormShow runs Preparar, which has to load
 * the tables and open the function library before the evaluator and the first template are used. A
 * merge needs its rows positioned by PosicionarImpressao, then the text from PrepararTexto, then
 * TMesclagemDocumento working with the shared FAvaliador. When xSemDicDados is set, qrySemDic
 * takes the place of both the dictionary grid and the print data set.
 */
#include "F_Gerador_Documentos.h"

#include "AcaoJanela.h"
#include "ControlesDocumentos.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "DicionarioDados.h"
#include "DocumentoRico.h"
#include "Excecoes.h"
#include "ExportacaoDocumento.h"
#include "F_Componentes_Doc.h"
#include "Fabricas.h"
#include "FuncoesBiblioteca.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "InsercoesEditor.h"
#include "JanelasImpressao.h"
#include "LeitorRTF.h"
#include "MesclagemDocumento.h"
#include "PacoteDados.h"
#include "PaginasPreparadas.h"
#include "SelecaoSemDicionario.h"
#include "ServicosDicionario.h"
#include "SincronizaGrade.h"
#include "ValoresExibidos.h"
#include "VetorFormulas.h"
#include "Win1252.h"
#include "WordPadForm.h"
#include "frmSelecaoPasta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString fgd_Titulo = QStringLiteral("Gerador de Documentos");
const QString fgd_Atencao = QStringLiteral("Atenção!");
const QString fgd_Erro = QStringLiteral("Erro");

QHBoxLayout *fgd_Barra(std::initializer_list<QWidget *> widgets)
{
    // The layout has no parent here; the caller's addLayout takes ownership, so the result must be
    // added to a page layout.
    auto *barra = new QHBoxLayout;
    for (QWidget *widget : widgets)
        barra->addWidget(widget);
    // The trailing stretch takes the spare width and keeps the widgets packed at the left.
    barra->addStretch();
    return barra;
}

// A required field left empty: the message, the focus on the field, and
// the save refused without a second message.
[[noreturn]] void fgd_Recusar(const QString &titulo, const QString &texto, QWidget *campo)
{
    Dialogos().Mensagem(titulo, texto, IDialogos::TIcone::Aviso);
    campo->setFocus();
    // The throw is what stops GravarRegistro before it reads or writes a template. Without it the
    // code after each check would run with a missing value.
    throw EAbortado(texto);
}

} // namespace

// Builds the pages before wiring anything, because the button and field lists below take the
// widgets that the Montar methods create. No query is run here: that waits for Preparar, when the
// window is shown.
TF_Gerador_Documentos::TF_Gerador_Documentos(QWidget *pai)
    : TfrmCicloCadastro(fgd_Titulo, pai)
{
    setObjectName(QStringLiteral("F_Gerador_Documentos"));
    setWindowTitle(fgd_Titulo);
    resize(900, 620);
    TituloAcoes = fgd_Atencao;
    IconeAcoes = IDialogos::TIcone::Aviso;
    // FModelos does the template writes, while quDocumentos only lists them. That is why saving,
    // copying, deleting and editing the text each end in AbrirModelos, which reads the list again.
    FModelos = std::make_unique<TModelosGerador>(AliasPadrao, Info.Modulo);
    FValores = std::make_unique<TValoresExibidos>(AliasPadrao);
    TB_Impressao = new TConjuntoDados(QStringLiteral("TB_Impressao"), this);
    TB_Impressao->DefinirConexao(AliasPadrao);
    qrySemDic = new TConjuntoDados(QStringLiteral("qrySemDic"), this);
    qrySemDic->DefinirConexao(AliasPadrao);

    // Returns true only when the editor was saved, and rtf is overwritten only then, so after a
    // cancel the caller still holds the text it passed in. xSemDicDados and ListaDeFun are read at
    // the call, not here, since Preparar fills them later.
    EditarTexto = [this](QString &rtf, const QString &nome, const QStringList &campos, const QStringList &parametros) {
        TWordPadForm editor(this, xSemDicDados ? 1 : 0);
        editor.SetFileName(nome);
        editor.Campos = campos;
        editor.Parametros = parametros;
        editor.ListaDeFun = ListaDeFun;
        editor.CarregarTexto(rtf);
        editor.exec();
        if (!editor.Salvo())
            return false;
        rtf = editor.Texto();
        return true;
    };
    // Both the path and the counter flag are passed by reference and come back changed by the
    // dialog. ExportarClick goes on only when the result is 1.
    EscolherDestino = [](QString &caminho, bool &contador, const QString &nome) {
        return TfrmSelecaoPasta::ObtemCaminho(caminho, contador, nome);
    };
    ImprimirPaginas = [](const TPaginasPreparadas &paginas) { return JanelasImpressao()->Visualizar(paginas); };
    // A cancelled picker gives an empty text, so FuncoesClick appends nothing and the parameter
    // value stays as it was.
    EscolherFuncao = [this](const QStringList &linhas) {
        return TF_Componentes_Doc::Escolher(this, linhas, QString(), QString());
    };

    pcPaginas = new QTabWidget(this);
    pcPaginas->setObjectName(QStringLiteral("pcPaginas"));
    pcPaginas->addTab(MontarEdicao(), QStringLiteral("&Edição"));
    pcPaginas->addTab(MontarSelecao(), QStringLiteral("Seleçã&o"));
    pcPaginas->addTab(MontarParametros(), QStringLiteral("&Parâmetros"));
    tsVisualizacao = new QWidget(pcPaginas);
    txtVisualizacao = new QTextEdit(tsVisualizacao);
    txtVisualizacao->setObjectName(QStringLiteral("txtVisualizacao"));
    txtVisualizacao->setReadOnly(true);
    (new QVBoxLayout(tsVisualizacao))->addWidget(txtVisualizacao);
    pcPaginas->addTab(tsVisualizacao, QStringLiteral("&Visualização"));
    (new QVBoxLayout(this))->addWidget(pcPaginas);

    LigarBotoesPadrao(BT_Novo, BT_Editar, BT_Excluir, BT_Salvar, BT_Cancelar, BT_Fechar, TVisivel::Navegando);
    // Copying and text editing need a stored template to work on, so the rule asks for browsing,
    // the management right and a list with rows, all at once. With an empty list even a manager
    // gets neither.
    const TRegraAcao comModelo = [](const TSituacaoCadastro &s) { return s.Navegando() && s.Gerencia && !s.ListaVazia; };
    Ciclo().DefinirAcao(QStringLiteral("Copiar"), comModelo);
    Ciclo().DefinirAcao(QStringLiteral("EditarDocumento"), comModelo);
    LigarBotao(BT_Copiar, QStringLiteral("Copiar"), TVisivel::Sempre);
    LigarBotao(BT_EditarDocumento, QStringLiteral("EditarDocumento"), TVisivel::Sempre);
    LigarCamposEdicao({edDescricao, cbTipo, cbTabela, edAplicacao, chkCompetencia});
    connect(BT_Copiar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { CopiarClick(); }, fgd_Titulo); });
    connect(BT_EditarDocumento, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { EditarDocumentoClick(); }, fgd_Titulo); });
    LigarParametros();
    // Connected after the tabs are added, because QTabWidget emits currentChanged when the first
    // tab arrives and PaginaMudou would then run on a half-built window.
    connect(pcPaginas, &QTabWidget::currentChanged, this, &TF_Gerador_Documentos::PaginaMudou);
}

TF_Gerador_Documentos::~TF_Gerador_Documentos()
{
    // The dictionary object exists only after EntrarSelecao has bound a table, so a window closed
    // before that has nothing to deactivate.
    if (Dicionario_Dados1)
        Dicionario_Dados1->Deactivate();
}

// ---- Building

QWidget *TF_Gerador_Documentos::MontarEdicao()
{
    tsEdicao = new QWidget(this);
    quDocumentos = new TConjuntoDados(QStringLiteral("quDocumentos"), this);
    quDocumentos->DefinirConexao(AliasPadrao);
    // Only the light columns are listed; the text and the parameters are read for one template at
    // a time by FModelos->Ler. CODIGO and TABELA must stay in the select, because CodigoAtual,
    // TabelaAtual and the Localizar in AbrirModelos depend on them.
    quDocumentos->DefinirSQL(QStringLiteral("select CODIGO, DESCRICAO, TABELA, TIPO, APLICACAO, COMPETENCIA "
                                            "from UVE_DOCUMENTOS where MODULO = :MODULO order by DESCRICAO"));
    quDocumentos->DefinirParametro(QStringLiteral("MODULO"), Info.Modulo);
    quDocumentos->AdicionarCampo(NovoCampo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("Código"), false));
    quDocumentos->AdicionarCampo(
        NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Documentos Elaborados:  Descrição")));
    for (const char *oculto : {"TABELA", "TIPO", "APLICACAO", "COMPETENCIA"})
        quDocumentos->AdicionarCampo(NovoCampo(QString::fromLatin1(oculto), QMetaType::QString, QString(), false));
    quDocumentos->DefinirCamposChave(QStringLiteral("CODIGO"));
    grdDocumentos = GradeDocumentos("grdDocumentos", quDocumentos, tsEdicao);
    // FMostrando is true while AbrirModelos closes, reopens and repositions the list. Without the
    // test each cursor move in between would load a template, and AbrirModelos calls ModeloMudou
    // itself once the right row is found.
    connect(quDocumentos, &TConjuntoDados::RegistroMudou, this, [this] {
        if (!FMostrando)
            ExecutarAcao(this, [this] { ModeloMudou(); }, fgd_Titulo);
    });

    edDescricao = new QLineEdit(tsEdicao);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(TModelosGerador::TamanhoDescricao);
    cbTipo = new QComboBox(tsEdicao);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // The item data, not the visible text, is what GravarRegistro stores and MostrarModelo
    // searches for. The captions may change, but altering \"0\", \"1\" or \"2\" would leave stored
    // templates with no matching type.
    cbTipo->addItem(QStringLiteral("Tabela"), QStringLiteral("0"));
    cbTipo->addItem(QStringLiteral("SQL"), QStringLiteral("1"));
    cbTipo->addItem(QStringLiteral("Outros"), QStringLiteral("2"));
    cbTabela = new QComboBox(tsEdicao);
    cbTabela->setObjectName(QStringLiteral("cbTabela"));
    // The activated signal comes only from a choice made by the user, so the setCurrentIndex calls
    // in MostrarModelo and IniciarInsercao do not raise the table warning.
    connect(cbTabela, &QComboBox::activated, this, [this] { ExecutarAcao(this, [this] { TabelaEscolhida(); }, fgd_Titulo); });
    edAplicacao = new QPlainTextEdit(tsEdicao);
    edAplicacao->setObjectName(QStringLiteral("edAplicacao"));
    edAplicacao->setMaximumHeight(70);
    chkCompetencia = new QCheckBox(QStringLiteral("Por Competência"), tsEdicao);
    chkCompetencia->setObjectName(QStringLiteral("chkCompetencia"));
    txtTexto = new QTextEdit(tsEdicao);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    txtTexto->setReadOnly(true);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Descrição"), edDescricao);
    campos->addRow(QStringLiteral("Tipo"), cbTipo);
    campos->addRow(QStringLiteral("Tabela para Processamento"), cbTabela);
    campos->addRow(QStringLiteral("Aplicação"), edAplicacao);
    campos->addRow(QString(), chkCompetencia);
    campos->addRow(QStringLiteral("Texto"), txtTexto);
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(grdDocumentos, 2);
    corpo->addLayout(campos, 3);

    BT_Novo = BotaoDocumentos(QStringLiteral("&Novo"), "BT_Novo", 35, tsEdicao);
    BT_Editar = BotaoDocumentos(QStringLiteral("E&ditar"), "BT_Editar", 20, tsEdicao);
    BT_Excluir = BotaoDocumentos(QStringLiteral("E&xcluir"), "BT_Excluir", 22, tsEdicao);
    BT_Copiar = BotaoDocumentos(QStringLiteral("&Copiar"), "BT_Copiar", 7, tsEdicao);
    BT_EditarDocumento = BotaoDocumentos(QStringLiteral("Editar Doc&umento"), "BT_EditarDocumento", 20, tsEdicao);
    BT_Salvar = BotaoDocumentos(QStringLiteral("&Salvar"), "BT_Salvar", 42, tsEdicao);
    BT_Cancelar = BotaoDocumentos(QStringLiteral("Cance&lar"), "BT_Cancelar", 10, tsEdicao);
    BT_Fechar = BotaoDocumentos(QStringLiteral("&Fechar"), "BT_Fechar", 24, tsEdicao);
    auto *pagina = new QVBoxLayout(tsEdicao);
    pagina->addLayout(corpo, 1);
    pagina->addLayout(fgd_Barra({BT_Novo, BT_Editar, BT_Excluir, BT_Copiar, BT_EditarDocumento, BT_Salvar, BT_Cancelar,
                                 BT_Fechar}));
    return tsEdicao;
}

QWidget *TF_Gerador_Documentos::MontarSelecao()
{
    tsSelecao = new QWidget(this);
    // The grid starts without a data set. EntrarSelecao binds it through the dictionary, or
    // AjustesSemDicDados gives it qrySemDic.
    grdSelecao = GradeDocumentos("grdSelecao", nullptr, tsSelecao);
    grdSelecao->setSortingEnabled(true);
    chkLerTodos = new QCheckBox(QStringLiteral("Ler Todos"), tsSelecao);
    chkLerTodos->setObjectName(QStringLiteral("chkLerTodos"));
    chkExpandirTudo = new QCheckBox(QStringLiteral("Expandir Tudo"), tsSelecao);
    chkExpandirTudo->setObjectName(QStringLiteral("chkExpandirTudo"));
    chkIndividual = new QCheckBox(QStringLiteral("Relatório Individual"), tsSelecao);
    chkIndividual->setObjectName(QStringLiteral("chkIndividual"));
    BT_Filtrar = BotaoDocumentos(QStringLiteral("Filtra&r"), "BT_Filtrar", -1, tsSelecao);
    BT_Filtrar->setIcon(IconeFiltro(0));
    BT_Imprimir = BotaoDocumentos(QStringLiteral("&Imprimir"), "BT_Imprimir", 26, tsSelecao);
    BT_Exportar = BotaoDocumentos(QStringLiteral("E&xportar"), "BT_Exportar", -1, tsSelecao);
    mnExportar = new QMenu(BT_Exportar);
    const std::pair<const char *, TFormatoDocumento> formatos[] = {{"Arquivo HTML", TFormatoDocumento::HTML},
                                                                    {"Arquivo RTF", TFormatoDocumento::RTF},
                                                                    {"Arquivo de Texto", TFormatoDocumento::Texto}};
    for (const auto &[texto, formato] : formatos) {
        // A plain copy is captured because a structured binding cannot be captured by a lambda
        // before C++20. Capturing by value also matters since the formatos array is gone when the
        // menu is used.
        const TFormatoDocumento f = formato;
        connect(mnExportar->addAction(QString::fromUtf8(texto)), &QAction::triggered, this,
                [this, f] { ExecutarAcao(this, [this, f] { ExportarClick(f); }, fgd_Titulo); });
    }
    BT_Exportar->setMenu(mnExportar);
    auto *pagina = new QVBoxLayout(tsSelecao);
    pagina->addLayout(fgd_Barra({chkLerTodos, chkExpandirTudo, chkIndividual}));
    pagina->addWidget(grdSelecao, 1);
    pagina->addLayout(fgd_Barra({BT_Filtrar, BT_Imprimir, BT_Exportar}));
    connect(BT_Filtrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FiltrarClick(); }, fgd_Titulo); });
    connect(BT_Imprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { ImprimirClick(); }, fgd_Titulo); });
    // The option is read only when the dictionary is built, so toggling it has to force a rebuild.
    // Deactivating and setting xCod_Documento to -1 makes the reuse test in EntrarSelecao fail,
    // and the new dictionary then picks up the box's state.
    connect(chkLerTodos, &QCheckBox::toggled, this, [this] {
        ExecutarAcao(this, [this] {
            if (Dicionario_Dados1)
                Dicionario_Dados1->Deactivate();
            xCod_Documento = -1;
            EntrarSelecao();
        }, fgd_Titulo);
    });
    connect(chkExpandirTudo, &QCheckBox::toggled, this, [this](bool expandir) {
        if (expandir)
            grdSelecao->ExpandirTudo();
        else
            grdSelecao->RetrairTudo();
    });
    return tsSelecao;
}

QWidget *TF_Gerador_Documentos::MontarParametros()
{
    tsParametros = new QWidget(this);
    // An in-memory set with no connection or SQL. LoadParameter refills it from the template's
    // stored parameters, and changes are written back as a whole through BlobDosParametros.
    cdsParametro = new TConjuntoDados(QStringLiteral("cdsParametro"), this);
    DefinirCamposParametros(*cdsParametro);
    cdsParametro->CriarDados();
    grdParametros = GradeDocumentos("grdParametros", cdsParametro, tsParametros);
    grdParametros->DefinirColunasOrdenadas({{QStringLiteral("VALOR_PAR"), true}});
    edNomePar = new QLineEdit(tsParametros);
    edNomePar->setObjectName(QStringLiteral("edNomePar"));
    edNomePar->setMaxLength(15);
    edDescricaoPar = new QLineEdit(tsParametros);
    edDescricaoPar->setObjectName(QStringLiteral("edDescricaoPar"));
    edDescricaoPar->setMaxLength(80);
    edValorPar = new QLineEdit(tsParametros);
    edValorPar->setObjectName(QStringLiteral("edValorPar"));
    edValorPar->setMaxLength(80);
    // Turns typed text into capitals as it is entered. textEdited is not emitted by setText, so
    // the correction does not call itself again; setText moves the cursor to the end, so the
    // position is put back to let the user type in the middle of a word.
    for (QLineEdit *maiusculas : {edNomePar, edValorPar})
        connect(maiusculas, &QLineEdit::textEdited, maiusculas, [maiusculas](const QString &texto) {
            if (texto != texto.toUpper()) {
                const int posicao = maiusculas->cursorPosition();
                maiusculas->setText(texto.toUpper());
                maiusculas->setCursorPosition(posicao);
            }
        });
    BT_Funcoes = BotaoDocumentos(QStringLiteral("f(x)"), "BT_Funcoes", -1, tsParametros);
    auto *valor = new QHBoxLayout;
    valor->addWidget(edValorPar, 1);
    valor->addWidget(BT_Funcoes);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nome Parâmetro"), edNomePar);
    campos->addRow(QStringLiteral("Descrição do Parâmetro"), edDescricaoPar);
    campos->addRow(QStringLiteral("Valor Parâmetro"), valor);
    BT_NovoPar = BotaoDocumentos(QStringLiteral("&Novo"), "BT_NovoPar", 35, tsParametros);
    BT_EditarPar = BotaoDocumentos(QStringLiteral("E&ditar"), "BT_EditarPar", 20, tsParametros);
    BT_ExcluirPar = BotaoDocumentos(QStringLiteral("&Excluir"), "BT_ExcluirPar", 22, tsParametros);
    BT_SalvarPar = BotaoDocumentos(QStringLiteral("&Salvar"), "BT_SalvarPar", 42, tsParametros);
    BT_CancelarPar = BotaoDocumentos(QStringLiteral("Cance&lar"), "BT_CancelarPar", 10, tsParametros);
    BT_FecharPar = BotaoDocumentos(QStringLiteral("&Fechar"), "BT_FecharPar", 24, tsParametros);
    auto *pagina = new QVBoxLayout(tsParametros);
    pagina->addWidget(grdParametros, 1);
    pagina->addLayout(campos);
    pagina->addLayout(fgd_Barra({BT_NovoPar, BT_EditarPar, BT_ExcluirPar, BT_SalvarPar, BT_CancelarPar, BT_FecharPar}));
    connect(BT_Funcoes, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FuncoesClick(); }, fgd_Titulo); });
    connect(BT_FecharPar, &QPushButton::clicked, this, &QWidget::close);
    return tsParametros;
}

// Gives the parameters their own edit cycle, separate from the template's. Inserir and Editar load
// the fields and remember the original row in FParNome, FParDescricao and FParValor; Gravar
// compares with these and stores the list; Gravado reads it back.
void TF_Gerador_Documentos::LigarParametros()
{
    FCicloParametro.Passos.Inserir = [this] {
        for (QLineEdit *campo : {edNomePar, edDescricaoPar, edValorPar})
            campo->clear();
        FParNome.clear();
        FParDescricao.clear();
        FParValor.clear();
    };
    FCicloParametro.Passos.Editar = [this] {
        // The name is kept trimmed because Gravar uses it as the key for finding the old row, and
        // compares it with trimmed names there.
        FParNome = cdsParametro->Valor(QStringLiteral("NOME_PAR")).toString().trimmed();
        FParDescricao = cdsParametro->Valor(QStringLiteral("DESCRICAO_PAR")).toString();
        FParValor = cdsParametro->Valor(QStringLiteral("VALOR_PAR")).toString();
        edNomePar->setText(FParNome);
        edDescricaoPar->setText(FParDescricao);
        edValorPar->setText(FParValor);
    };
    FCicloParametro.Passos.Gravar = [this](TOperacao operacao) {
        const QString nome = edNomePar->text().trimmed().toUpper();
        const QString valor = edValorPar->text().toUpper();
        // An edit that changes nothing is not written. The value is compared in capitals, so a
        // stored value holding small letters counts as changed and is rewritten in capitals.
        if (operacao != opInserir && nome == FParNome && edDescricaoPar->text() == FParDescricao && valor == FParValor)
            return;
        // A failing expression is refused before anything is stored.
        AvaliarParametro(FAvaliador, nome, valor);
        // The changes are made on a separate packet, so cdsParametro keeps showing the stored list
        // if evaluation or writing fails.
        TPacoteDados pacote = PacoteDoConjunto(*cdsParametro);
        if (operacao != opInserir) {
            pacote.Linhas.removeIf([this](const QHash<QString, QString> &linha) {
                return linha.value(QStringLiteral("NOME_PAR")).trimmed() == FParNome;
            });
        }
        // Keeps one row per name. Renaming A to B while a B exists drops A in the step above and
        // the old B here, then appends the edited row as B. Inserting an existing name replaces
        // that row in the same way.
        pacote.Linhas.removeIf([&nome](const QHash<QString, QString> &linha) {
            return linha.value(QStringLiteral("NOME_PAR")).trimmed() == nome;
        });
        pacote.Linhas.append({{QStringLiteral("NOME_PAR"), nome},
                              {QStringLiteral("DESCRICAO_PAR"), edDescricaoPar->text()},
                              {QStringLiteral("VALOR_PAR"), valor}});
        TConjuntoDados novos;
        DefinirCamposParametros(novos);
        novos.CriarDados();
        CarregarPacote(pacote, novos);
        // The template holds its parameters as one value, so a change to a single row writes the
        // complete list again.
        FModelos->GravarParametros(CodigoAtual(), BlobDosParametros(novos), chkCompetencia->isChecked(),
                                   Info.Competencia);
        // After a rename, Gravado must look for the new name; the old one is no longer in the
        // list.
        FParNome = nome;
    };
    FCicloParametro.Passos.Gravado = [this] {
        // LoadParameter returns at once when the template is already loaded. Setting -1 defeats
        // that test, so the list is read from the store and every parameter is evaluated again
        // with the saved values.
        FModeloParametros = -1;
        LoadParameter();
        cdsParametro->Localizar(QStringLiteral("NOME_PAR"), FParNome);
    };
    FCicloParametro.Passos.Mudou = [this] { BotoesParametros(); };
    // One handler serves the four cycle buttons, taking the cycle method as a member pointer. The
    // focus goes to the name only if the cycle is in editing once the method returns, as the field
    // is disabled otherwise.
    const auto ciclo = [this](QPushButton *botao, bool (TCicloCadastro::*acao)()) {
        connect(botao, &QPushButton::clicked, this, [this, acao] {
            ExecutarAcao(this, [this, acao] {
                (FCicloParametro.*acao)();
                if (FCicloParametro.EmEdicao())
                    edNomePar->setFocus();
            }, fgd_Erro);
        });
    };
    ciclo(BT_NovoPar, &TCicloCadastro::Novo);
    ciclo(BT_EditarPar, &TCicloCadastro::Editar);
    ciclo(BT_SalvarPar, &TCicloCadastro::Salvar);
    ciclo(BT_CancelarPar, &TCicloCadastro::Cancelar);
    connect(BT_ExcluirPar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { ExcluirParametroClick(); }, fgd_Titulo); });
}

// ---- Opening and closing

void TF_Gerador_Documentos::FormShow()
{
    TfrmCicloCadastro::FormShow();
    bool fechar = false;
    ExecutarAcao(this, [&] { fechar = !Preparar(); }, fgd_Titulo);
    // The close is queued with a zero timer, so it runs from the event loop after the showing has
    // finished and not from inside it.
    if (fechar)
        QTimer::singleShot(0, this, &TF_Padrao::FecharJanela);
}

// The column check, the module's tables, the formula library and the
// templates. False when the window must close.
bool TF_Gerador_Documentos::Preparar()
{
    // Checked before any template is read. A refusal here or at the empty table list leaves
    // FBibliotecaAberta and FVetorCriado untouched, so FormClose has nothing to release for this
    // opening.
    if (!GarantirColunaParametros(AliasPadrao))
        return false;
    FTabelas = TabelasDocumento(AliasPadrao, Info.Modulo);
    if (FTabelas.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), MensagemModuloSemDocumentos, IDialogos::TIcone::Aviso);
        return false;
    }
    // The user sees the description, while the item data carries the table name that is stored and
    // that MostrarModelo searches for.
    for (const TTabelaDocumento &tabela : std::as_const(FTabelas))
        cbTabela->addItem(tabela.Descricao.trimmed(), tabela.Tabela);
    // Adding the first item to an empty combo box selects it. Clearing the choice avoids showing a
    // table nobody picked.
    cbTabela->setCurrentIndex(-1);

    // The flag records whether this window opened the library, and FormClose closes it only then.
    // DM_Geral may be null, and that case is treated like a library that did not open.
    FBibliotecaAberta = DM_Geral && DM_Geral->FuncDLL_Abrir();
    if (!FBibliotecaAberta) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), TDM_Geral::MensagemFuncDLLAusente, IDialogos::TIcone::Aviso);
        return false;
    }
    VetorFormulas_Criar();
    // Set before the filling, so FormClose destroys the vector even when VetorFormulas_Preencher
    // throws.
    FVetorCriado = true;
    VetorFormulas_Preencher(Info.Modulo, 0);
    PrepararAvaliador();

    Ciclo().DefinirGerencia(Acessos().Conferir(Info.Modulo + QStringLiteral("_GERE_DOCU;UVE_EDIT_TEXTO;UVE_USERS_SUPER")));
    // The parameter cycle takes the same right as the template cycle, so one access check governs
    // both sets of buttons.
    FCicloParametro.DefinirGerencia(Ciclo().Gerencia());
    // A module that names a table here works without the dictionary: the selection is fixed to
    // that table, and AjustesSemDicDados switches the window to that mode. An empty name keeps the
    // dictionary path.
    const QString semDicionario = TFabrica<ITabelasDocumento>::Criar()->TabelaSemDicionario(Info.Modulo);
    if (!semDicionario.isEmpty()) {
        FSemDic = std::make_unique<TSelecaoSemDicionario>(AliasPadrao, semDicionario, Info.Modulo);
        AjustesSemDicDados();
    }
    // Comes after the evaluator and the rights are ready, because showing the first template
    // already evaluates its parameters (ModeloMudou, LoadParameter) and sets the parameter
    // buttons.
    AbrirModelos();
    pcPaginas->setCurrentWidget(tsEdicao);
    grdDocumentos->setFocus();
    return true;
}

// Loads the evaluator with the library's functions and the module's variables. Needs the library
// open, since it takes its handle. The variables and ListaDeFun are cleared first so that a
// repeated call does not pile up entries; ListaDeFun also feeds the text editor and FuncoesClick.
void TF_Gerador_Documentos::PrepararAvaliador()
{
    FAvaliador.ClearVars();
    ListaDeFun.clear();
    RegistrarFuncoes(DM_Geral->FuncDLL_Handle(), &FAvaliador, 0, QStringLiteral("D"), &ListaDeFun);
    FAvaliador.SetVar(QStringLiteral("__Modulo"), QVariant(Info.Modulo));
    FAvaliador.SetVar(QStringLiteral("__AliasPadrao"), QVariant(AliasPadrao));
    FAvaliador.SetVar(QStringLiteral("__Competencia"), QVariant(Info.Competencia));
    if (Info.Modulo == QLatin1String("MIRZ"))
        FAvaliador.SetVar(QStringLiteral("__Suplementar"), QVariant(Info.Suplementar));
}

// Releases only what the opening took.
void TF_Gerador_Documentos::FormClose(TCloseAction &acao)
{
    TfrmCicloCadastro::FormClose(acao);
    // caNone means the base class kept the window open, so the library and the formula vector must
    // stay available.
    if (acao == caNone)
        return;
    // Released in the reverse order of Preparar, vector first and library last. Resetting each
    // flag keeps a second close from releasing the same thing twice.
    if (FVetorCriado)
        VetorFormulas_Destruir();
    FVetorCriado = false;
    if (FBibliotecaAberta && DM_Geral)
        DM_Geral->FuncDLL_Fechar();
    FBibliotecaAberta = false;
}

// ---- The templates

int TF_Gerador_Documentos::CodigoAtual() const
{
    // Gives 0 when the list is closed or empty. Callers use 0 as \"no template\", so it must not
    // be a real code.
    return quDocumentos->Ativo() && !quDocumentos->Vazio() ? quDocumentos->Valor(QStringLiteral("CODIGO")).toInt() : 0;
}

QString TF_Gerador_Documentos::TabelaAtual() const
{
    return quDocumentos->Ativo() && !quDocumentos->Vazio() ? quDocumentos->Valor(QStringLiteral("TABELA")).toString().trimmed()
                                                             : QString();
}

const TTabelaDocumento *TF_Gerador_Documentos::TabelaDoModelo() const
{
    // In the mode without dictionary the fixed table counts, whatever table the template names.
    // The result points into FTabelas, so it is good only while that list is unchanged, and is
    // null when the table is not listed; callers have to test it.
    const QString tabela = xSemDicDados ? FSemDic->Tabela() : TabelaAtual();
    for (const TTabelaDocumento &t : FTabelas) {
        if (t.Tabela.compare(tabela, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

void TF_Gerador_Documentos::AbrirModelos(int codigo)
{
    // The code must be taken before Fechar, because CodigoAtual gives 0 on a closed set. An
    // argument other than 0 wins: after a copy that returns 12 the list opens on 12, while a call
    // without argument tries to stay on the present row.
    const int atual = codigo != 0 ? codigo : CodigoAtual();
    FMostrando = true;
    quDocumentos->Fechar();
    quDocumentos->Abrir();
    if (atual != 0)
        quDocumentos->Localizar(QStringLiteral("CODIGO"), atual);
    FMostrando = false;
    Ciclo().DefinirListaVazia(quDocumentos->Vazio());
    // Forces the parameters to be read again even when the cursor ends on the same template as
    // before.
    FModeloParametros = -1;
    ModeloMudou();
}

// A template became current: its fields, its text and, while browsing,
// its parameters.
void TF_Gerador_Documentos::ModeloMudou()
{
    // While a template is being inserted or edited the fields hold what the user typed, and
    // loading the current row would overwrite it.
    if (!Ciclo().Navegando())
        return;
    MostrarModelo();
    // The parameters are loaded before the buttons are set, because BotoesParametros reads the
    // empty-list flag and copies the current parameter into the fields.
    LoadParameter();
    BotoesParametros();
}

void TF_Gerador_Documentos::MostrarModelo()
{
    const int codigo = CodigoAtual();
    if (codigo == 0) {
        edDescricao->clear();
        cbTipo->setCurrentIndex(-1);
        cbTabela->setCurrentIndex(-1);
        edAplicacao->clear();
        txtTexto->clear();
        return;
    }
    const TModeloGerador modelo = FModelos->Ler(codigo);
    edDescricao->setText(modelo.Descricao.trimmed());
    // findData gives -1 for a type or table that is not in the combo, which leaves it without a
    // choice. GravarRegistro then refuses the template until one is picked.
    cbTipo->setCurrentIndex(cbTipo->findData(modelo.Tipo));
    cbTabela->setCurrentIndex(cbTabela->findData(modelo.Tabela));
    edAplicacao->setPlainText(modelo.Aplicacao);
    // The text is stored in Windows-1252 and has to be decoded before it is read. This box is a
    // read-only view: GravarRegistro does not take the text from it, and changes go through
    // EditarDocumentoClick.
    txtTexto->setHtml(LerTextoOuRTF(DeWin1252(modelo.Relatorio)).Corpo().toHtml());
}

// The current template's parameters, evaluated in name order; a failing
// one is told and left out, the others still run.
void TF_Gerador_Documentos::LoadParameter()
{
    const int codigo = CodigoAtual();
    // FModeloParametros holds the code whose parameters are loaded, so moving back to the same
    // template does not repeat the evaluation or its messages. Code that needs a fresh load sets
    // it to -1 first.
    if (codigo == FModeloParametros)
        return;
    // Noted before the loading, so a template whose parameters cannot be read reports the error
    // once and not on each later call.
    FModeloParametros = codigo;
    DefinirCamposParametros(*cdsParametro);
    cdsParametro->CriarDados();
    // Assumed empty until the stored list has been read. Each early return below therefore leaves
    // Editar and Excluir disabled, while Novo stays possible.
    FCicloParametro.DefinirListaVazia(true);
    if (codigo == 0)
        return;
    const TModeloGerador modelo = FModelos->Ler(codigo);
    if (modelo.Parametros.trimmed().isEmpty())
        return;
    try {
        CarregarParametros(modelo.Parametros, *cdsParametro);
    } catch (const EParametrosDocumento &erro) {
        Dialogos().Mensagem(fgd_Erro, erro.Mensagem(), IDialogos::TIcone::Erro);
        return;
    }
    FCicloParametro.DefinirListaVazia(cdsParametro->Vazio());
    cdsParametro->Primeiro();
    // The results stay in FAvaliador, the same evaluator that the merges use, which is how the
    // parameters reach the document text.
    for (const QString &mensagem : AvaliarParametros(FAvaliador, *cdsParametro))
        Dialogos().Mensagem(fgd_Erro, mensagem, IDialogos::TIcone::Erro);
}

// Both combos start without a choice, which GravarRegistro refuses, so a new template cannot
// silently take over the type or table of the one shown before.
void TF_Gerador_Documentos::IniciarInsercao()
{
    edDescricao->clear();
    cbTipo->setCurrentIndex(-1);
    cbTabela->setCurrentIndex(-1);
    edAplicacao->clear();
    txtTexto->clear();
    edDescricao->setFocus();
}

void TF_Gerador_Documentos::IniciarEdicao()
{
    MostrarModelo();
    edDescricao->setFocus();
}

void TF_Gerador_Documentos::GravarRegistro(TOperacao operacao)
{
    if (cbTipo->currentIndex() < 0)
        fgd_Recusar(fgd_Atencao, QStringLiteral("Preenchimento do campo Tipo é obrigatório!!"), cbTipo);
    if (cbTabela->currentIndex() < 0)
        fgd_Recusar(fgd_Atencao, QStringLiteral("Preenchimento do campo Tabela para Processamento é obrigatório!!"),
                    cbTabela);
    if (edDescricao->text().trimmed().isEmpty())
        fgd_Recusar(QStringLiteral("Atenção!!!"), QStringLiteral("Especificar uma Descrição para o Documento"),
                    edDescricao);
    // An edit starts from the stored template, so what this page does not edit, such as the text
    // and the parameters, is written back unchanged. An insertion starts from an empty one. The
    // required fields are checked first, before anything is read.
    TModeloGerador modelo = operacao == opInserir ? TModeloGerador() : FModelos->Ler(CodigoAtual());
    modelo.Descricao = edDescricao->text();
    modelo.Tipo = cbTipo->currentData().toString();
    modelo.Tabela = cbTabela->currentData().toString();
    modelo.Aplicacao = edAplicacao->toPlainText();
    // The returned code is kept for RegistroGravado, which places the list on the saved row. For
    // an insertion this is the only source of the new code.
    FCodigoGravado = FModelos->Gravar(modelo, chkCompetencia->isChecked(), Info.Competencia);
}

void TF_Gerador_Documentos::RegistroGravado()
{
    AbrirModelos(FCodigoGravado);
}

void TF_Gerador_Documentos::EdicaoCancelada()
{
    ModeloMudou();
}

bool TF_Gerador_Documentos::ConfirmarExclusao()
{
    return Dialogos().PerguntaPadraoNao(QStringLiteral("Atenção!!!"), QStringLiteral("Confirma Exclusão"));
}

void TF_Gerador_Documentos::ExcluirRegistro()
{
    FModelos->Excluir(CodigoAtual());
    AbrirModelos();
}

// Another table for a stored template: its text may name columns the new
// table lacks.
void TF_Gerador_Documentos::TabelaEscolhida()
{
    // Only a template that already exists can have text written for another table, so an insertion
    // gets no warning.
    if (Ciclo().Estado() != TEstadoCadastro::Editando)
        return;
    // Compared with the stored table, not with the previous choice in the combo. Going from A to B
    // warns; going back from B to A does not, since the text still fits.
    if (cbTabela->currentData().toString().compare(TabelaAtual(), Qt::CaseInsensitive) == 0)
        return;
    Dialogos().Mensagem(QStringLiteral("Atenção"),
                        QStringLiteral("A mudança da tabela pode exigir a revisão do texto. "
                                       "Verificar os campos utilizados pelo documento."),
                        IDialogos::TIcone::Aviso);
}

void TF_Gerador_Documentos::CopiarClick()
{
    const int codigo = CodigoAtual();
    if (codigo == 0)
        return;
    AbrirModelos(FModelos->Copiar(codigo));
}

// The dictionary rows of the table (or the no-dictionary columns) as the
// editor's "&Campos da Tabela".
QStringList TF_Gerador_Documentos::LinhasCampos() const
{
    QStringList linhas;
    // Each line has the form \"FIELD -> description\", for instance \"NOME -> Nome completo\". The
    // list comes from the fixed selection, since this mode does not consult the dictionary.
    if (xSemDicDados) {
        for (const TCampoGerador &campo : FSemDic->Campos())
            linhas.append(campo.Campo + QStringLiteral(" -> ") + campo.Descricao);
        return linhas;
    }
    TConjuntoDados dicionario;
    dicionario.DefinirConexao(AliasPadrao);
    const QString tabela = TabelaAtual().toUpper();
    dicionario.DefinirSQL(QStringLiteral("select NOME_CAMPO, DESCRICAO_CAMPO, TIPO_DADO from UVE_DICIONARIO_DADOS "
                                         "where upper(TABELA) = :TABELA order by NOME_CAMPO"));
    dicionario.DefinirParametro(QStringLiteral("TABELA"), tabela);
    dicionario.Abrir();
    // A table missing from the general dictionary is looked up in the one kept per competence, for
    // the current competence. The set is closed before it gets another SQL, and the table name is
    // bound again with it.
    if (dicionario.Vazio()) {
        dicionario.Fechar();
        dicionario.DefinirSQL(QStringLiteral("select NOME_CAMPO, DESCRICAO_CAMPO, TIPO_DADO from UVE_DICIONARIO_MESES "
                                             "where upper(TABELA) = :TABELA and COMPETENCIA = :COMPETENCIA "
                                             "order by NOME_CAMPO"));
        dicionario.DefinirParametro(QStringLiteral("TABELA"), tabela);
        dicionario.DefinirParametro(QStringLiteral("COMPETENCIA"), Info.Competencia);
        dicionario.Abrir();
    }
    return LinhasCamposDicionario(dicionario);
}

void TF_Gerador_Documentos::EditarDocumentoClick()
{
    const int codigo = CodigoAtual();
    if (codigo == 0)
        return;
    // Read afresh and written back whole, so only the text changes. The decoded copy goes to the
    // editor, and a false result leaves the store untouched.
    TModeloGerador modelo = FModelos->Ler(codigo);
    QString rtf = DeWin1252(modelo.Relatorio);
    if (!EditarTexto(rtf, modelo.Descricao.trimmed(), LinhasCampos(), LinhasParametros(*cdsParametro)))
        return;
    modelo.Relatorio = ParaWin1252(rtf);
    FModelos->Gravar(modelo, chkCompetencia->isChecked(), Info.Competencia);
    // Reopening on the same code refreshes the text shown on the first page.
    AbrirModelos(codigo);
}

// ---- The parameters

void TF_Gerador_Documentos::BotoesParametros()
{
    const bool editando = FCicloParametro.EmEdicao();
    // Parameters are stored with a template, so without a current one even a user with the right
    // cannot add any.
    const bool gerencia = FCicloParametro.Gerencia() && CodigoAtual() != 0;
    const bool comLinhas = !FCicloParametro.ListaVazia();
    BT_NovoPar->setEnabled(!editando && gerencia);
    // Editing and deleting also need a row. A template without parameters offers only Novo and
    // Fechar.
    BT_EditarPar->setEnabled(!editando && gerencia && comLinhas);
    BT_ExcluirPar->setEnabled(!editando && gerencia && comLinhas);
    BT_FecharPar->setEnabled(!editando);
    for (QPushButton *botao : {BT_SalvarPar, BT_CancelarPar}) {
        botao->setVisible(editando);
        botao->setEnabled(editando);
    }
    for (QWidget *campo : std::initializer_list<QWidget *>{edNomePar, edDescricaoPar, edValorPar})
        campo->setEnabled(editando);
    // The grid is locked during an edit so that the current parameter cannot change under the
    // fields.
    grdParametros->setEnabled(!editando);
    // The fields follow the current row only while browsing; during an edit they belong to the
    // user.
    if (!editando && cdsParametro->Ativo() && !cdsParametro->Vazio()) {
        edNomePar->setText(cdsParametro->Valor(QStringLiteral("NOME_PAR")).toString().trimmed());
        edDescricaoPar->setText(cdsParametro->Valor(QStringLiteral("DESCRICAO_PAR")).toString());
        edValorPar->setText(cdsParametro->Valor(QStringLiteral("VALOR_PAR")).toString());
    }
}

void TF_Gerador_Documentos::ExcluirParametroClick()
{
    if (!cdsParametro->Ativo() || cdsParametro->Vazio())
        return;
    const QString nome = cdsParametro->Valor(QStringLiteral("NOME_PAR")).toString().trimmed();
    if (!Dialogos().Pergunta(QStringLiteral("Deletar Parâmetro"),
                             QStringLiteral("Tem certeza que quer Deletar o Parâmetro \"%1\"").arg(nome)))
        return;
    // Deletes by storing the list without this name, as the parameters are kept as one value.
    // cdsParametro itself is not changed; it is reloaded after the write, with the -1 making
    // LoadParameter read again.
    TPacoteDados pacote = PacoteDoConjunto(*cdsParametro);
    pacote.Linhas.removeIf([&nome](const QHash<QString, QString> &linha) {
        return linha.value(QStringLiteral("NOME_PAR")).trimmed() == nome;
    });
    TConjuntoDados restantes;
    DefinirCamposParametros(restantes);
    restantes.CriarDados();
    CarregarPacote(pacote, restantes);
    FModelos->GravarParametros(CodigoAtual(), BlobDosParametros(restantes), chkCompetencia->isChecked(),
                               Info.Competencia);
    FModeloParametros = -1;
    LoadParameter();
    BotoesParametros();
}

void TF_Gerador_Documentos::FuncoesClick()
{
    if (!FCicloParametro.EmEdicao()) {
        Dialogos().Mensagem(QStringLiteral("Aviso"),
                            QStringLiteral("Só é possivel abrir as funções quando estiver Alterando/Inserindo Parâmetros"),
                            IDialogos::TIcone::Informacao);
        return;
    }
    if (ListaDeFun.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Aviso"), FuncoesNaoDisponiveis, IDialogos::TIcone::Informacao);
        return;
    }
    const QStringList linhas = LinhasFuncoes(ListaDeFun, QStringLiteral("M"));
    if (linhas.isEmpty())
        return;
    // The choice goes to the end of the value, not to the cursor. It is put in capitals here
    // because setText does not emit textEdited, so the handler that does it for typed text is not
    // called.
    edValorPar->setText(edValorPar->text() + EscolherFuncao(linhas).toUpper());
}

// ---- Pages

void TF_Gerador_Documentos::PaginaMudou(int nova)
{
    // setCurrentIndex below emits currentChanged again. This test ends that nested call at once,
    // before it can load a page.
    if (FVoltando)
        return;
    // Pages may not change during an edit, nor without a template to work on. A click on page 2
    // while editing on page 0 is answered by returning to FPagina, which still holds 0.
    if (Ciclo().EmEdicao() || FCicloParametro.EmEdicao() || quDocumentos->Vazio()) {
        FVoltando = true;
        pcPaginas->setCurrentIndex(FPagina);
        FVoltando = false;
        return;
    }
    FPagina = nova;
    QWidget *pagina = pcPaginas->widget(nova);
    ExecutarAcao(this, [this, pagina] {
        if (pagina == tsSelecao)
            EntrarSelecao();
        else if (pagina == tsParametros)
            BotoesParametros();
        else if (pagina == tsVisualizacao)
            CarregaRelatorio();
        else
            grdDocumentos->setFocus();
    }, fgd_Titulo);
}

void TF_Gerador_Documentos::EstadoMudou()
{
    BT_Excluir->setVisible(Ciclo().Navegando());
    BT_Fechar->setVisible(Ciclo().Navegando());
    // Locking the list during an edit keeps CodigoAtual on the template being edited, which
    // GravarRegistro relies on when it reads the stored one.
    grdDocumentos->setEnabled(Ciclo().Navegando());
}

bool TF_Gerador_Documentos::AlteracoesPendentes() const
{
    // Template and parameters have separate cycles, so both must be asked before the window treats
    // its data as saved.
    return Ciclo().EmEdicao() || FCicloParametro.EmEdicao();
}

void TF_Gerador_Documentos::SalvarAlteracoes()
{
    if (Ciclo().EmEdicao())
        CicloSalvar();
    if (FCicloParametro.EmEdicao())
        ExecutarAcao(this, [this] { FCicloParametro.Salvar(); }, fgd_Erro);
}

void TF_Gerador_Documentos::DescartarAlteracoes()
{
    if (Ciclo().EmEdicao())
        CicloCancelar();
    FCicloParametro.Cancelar();
}

// ---- The selection

// The print data set: every column of the template's table (aliased A),
// the current competence's rows for a table kept per competence, narrowed
// by the dictionary filter once the selection is bound.
void TF_Gerador_Documentos::ImpressaoRefresh()
{
    // Closed first, so a template whose table is not listed leaves the set closed, which
    // PosicionarImpressao reports as having no row.
    TB_Impressao->Fechar();
    const TTabelaDocumento *tabela = TabelaDoModelo();
    if (tabela == nullptr)
        return;
    QString filtro;
    // The same filter that narrows the grid goes into the print query. xScroll tells that the grid
    // has been bound; before that no filter is applied.
    if (xScroll && Dicionario_Dados1 && Dicionario_Dados1->FilterObj())
        filtro = Dicionario_Dados1->FilterObj()->Resultado;
    const TSelecaoImpressao selecao = SelecaoImpressao(*tabela, Info.Competencia, filtro);
    TB_Impressao->DefinirSQL(selecao.Sql);
    for (auto p = selecao.Parametros.cbegin(); p != selecao.Parametros.cend(); ++p)
        TB_Impressao->DefinirParametro(p.key(), p.value());
    TB_Impressao->Abrir();
    TB_Impressao->LerTodas();
}

void TF_Gerador_Documentos::EntrarSelecao()
{
    // Without the dictionary the grid was already bound by AjustesSemDicDados, so only the buttons
    // need updating.
    if (xSemDicDados) {
        BotoesSelecao();
        return;
    }
    const QString tabela = TabelaAtual();
    TConsulta dicionario(AliasPadrao);
    dicionario.Preparar(QStringLiteral("select CAMPO_CHAVE, TIPO from UVE_DICIONARIO_TABELAS where upper(TABELA) = :TABELA"));
    dicionario.Vincular(QStringLiteral("TABELA"), tabela.toUpper());
    dicionario.Executar();
    if (!dicionario.Proximo()) {
        grdSelecao->setModel(nullptr);
        BotoesSelecao();
        return;
    }
    // Kept for later: PosicionarImpressao matches the grid's row to the print row by this field,
    // and ExportarClick passes it on.
    FCampoChave = dicionario.Valor(0).toString().trimmed();
    const QString tipo = dicionario.Valor(1).toString().trimmed().toUpper();
    // A dictionary that is active and belongs to this same template is only refreshed; in the
    // other cases it is built anew for the current table.
    if (Dicionario_Dados1 && xCod_Documento == CodigoAtual() && Dicionario_Dados1->Active()) {
        Dicionario_Dados1->Refresh();
    } else {
        if (Dicionario_Dados1)
            Dicionario_Dados1->Deactivate();
        // The grid binding was built on the old dictionary object, so it is dropped before that
        // object is replaced.
        FGradeDicionario.reset();
        Dicionario_Dados1 = std::make_unique<TDicionario_Dados>();
        Dicionario_Dados1->Table = tabela;
        Dicionario_Dados1->KeyField = FCampoChave;
        // Only a table of type M is limited to the current competence; the others get an empty
        // one.
        Dicionario_Dados1->Compet = tipo == QLatin1String("M") ? Info.Competencia : QString();
        if (Info.Modulo == QLatin1String("MIRZ"))
            Dicionario_Dados1->Suplementar = QString::number(Info.Suplementar);
        Dicionario_Dados1->Options =
            TDicionario_Dados::ddUseFilter | (chkLerTodos->isChecked() ? TDicionario_Dados::dddxLoadAllRecords : 0);
        xCod_Documento = CodigoAtual();
        if (!Dicionario_Dados1->Activate())
            return;
        FGradeDicionario = std::make_unique<TGradeDicionario>(*Dicionario_Dados1, *grdSelecao, objectName());
        FGradeDicionario->Montar();
        // A new binding starts without a filter, so the button goes back to the unfiltered
        // picture.
        BT_Filtrar->setIcon(IconeFiltro(0));
    }
    // Must be set before the calls below, since ImpressaoRefresh and BotoesSelecao ignore the
    // dictionary while it is false.
    xScroll = true;
    ImpressaoRefresh();
    grdSelecao->setFocus();
    BotoesSelecao();
}

void TF_Gerador_Documentos::BotoesSelecao()
{
    const TConjuntoDados *dados = xSemDicDados ? qrySemDic
                                 : Dicionario_Dados1 && xScroll ? Dicionario_Dados1->GridDataSet()
                                                                : nullptr;
    const bool comLinhas = dados != nullptr && dados->Ativo() && !dados->Vazio();
    BT_Exportar->setEnabled(comLinhas);
    BT_Imprimir->setEnabled(comLinhas);
    // The filter does not depend on there being rows; otherwise a filter that matches nothing
    // could not be changed again.
    BT_Filtrar->setEnabled(xSemDicDados || xScroll);
}

// The no-dictionary grid: the fixed table's listed columns, lookups shown
// by their text, empty until the first filter.
void TF_Gerador_Documentos::AjustesSemDicDados()
{
    xSemDicDados = true;
    // The box works through the dictionary's options, which this mode does not use.
    chkLerTodos->setEnabled(false);
    FCampoChave = TSelecaoSemDicionario::CampoChave;
    FSemDic->Montar(*qrySemDic);
    grdSelecao->setModel(qrySemDic);
    SincronizarGradeConjunto(grdSelecao, qrySemDic);
    MontaFiltro();
}

void TF_Gerador_Documentos::MontaFiltro()
{
    Filtro = std::make_unique<TConstrutorDeFiltro>();
    Filtro->SetMode(TConstrutorDeFiltro::moSQL);
    Filtro->SetExibeLimite(false);
    for (const TCampoGerador &campo : FSemDic->Campos()) {
        // The filter takes a one-letter type. M and an empty type become C, and others give their
        // first letter, so \"N\" stays N. The empty test also protects at(0).
        const QChar tipo = campo.Tipo == QLatin1String("M") || campo.Tipo.isEmpty() ? u'C' : campo.Tipo.at(0);
        if (campo.Parametros.isEmpty()) {
            // The column names carry the prefix A., so the resulting condition fits only a query
            // that gives the table the alias A.
            Filtro->AddCampos(QStringLiteral("A.") + campo.Campo, campo.Descricao, tipo, 0, 0, QStringLiteral("nil"),
                              QStringLiteral("ecNormal"));
            continue;
        }
        // A column with a lookup gets its own value list, named T plus the field: SEXO uses TSEXO.
        // Each entry passes the text and the stored code. QHash has no fixed order, so the entries
        // are added in no particular order.
        const QString tabela = QStringLiteral("T") + campo.Campo;
        const QHash<QString, QString> valores = FSemDic->Lookup(campo.Campo);
        for (auto v = valores.cbegin(); v != valores.cend(); ++v)
            Filtro->AddTabela(tabela, v.value(), tipo, v.key());
        Filtro->AddCampos(QStringLiteral("A.") + campo.Campo, campo.Descricao, tipo, 10, 0, tabela,
                          QStringLiteral("ecNormal"));
    }
}

void TF_Gerador_Documentos::FiltrarClick()
{
    if (xSemDicDados) {
        Filtro->Executar();
        const QString condicao = Filtro->Resultado;
        try {
            FSemDic->Filtrar(*qrySemDic, condicao);
            BT_Filtrar->setIcon(IconeFiltro(condicao.trimmed().isEmpty() ? 0 : 1));
        } catch (const EKoltErro &) {
            Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("Construção de Filtro Inválido! "),
                                IDialogos::TIcone::Aviso);
            FSemDic->Filtrar(*qrySemDic, QString());
            BT_Filtrar->setIcon(IconeFiltro(0));
        }
        BotoesSelecao();
        return;
    }
    if (!Dicionario_Dados1 || !xScroll)
        return;
    if (!Dicionario_Dados1->FilterExecute())
        return;
    const bool filtrado = Dicionario_Dados1->FilterObj() && !Dicionario_Dados1->FilterObj()->Resultado.isEmpty();
    BT_Filtrar->setIcon(IconeFiltro(filtrado ? 1 : 0));
    // The print set must be queried again with the new filter, or the merge would work on rows the
    // grid no longer shows.
    ImpressaoRefresh();
    BotoesSelecao();
}

// ---- Merging

void TF_Gerador_Documentos::RegistrarTabela(TConjuntoDados &dados)
{
    const TTabelaDocumento *tabela = TabelaDoModelo();
    // The letter from the module's rules is the name by which formulas reach the rows, with
    // \"Tabela\" used when there is none. The evaluator receives the address of the set, so the
    // set has to outlive the merge; those from DadosDaMesclagem belong to the window.
    QString letra = tabela ? Regras(Info.Modulo, tabela->Tabela, 0, srLetra).trimmed() : QString();
    if (letra.isEmpty())
        letra = QStringLiteral("Tabela");
    FAvaliador.RegisterUserDataSet(letra, &dados);
}

// The rows a merge reads: the no-dictionary selection itself, or the
// print data set.
TConjuntoDados &TF_Gerador_Documentos::DadosDaMesclagem()
{
    return xSemDicDados ? *qrySemDic : *TB_Impressao;
}

// The merge's current row follows the grid's; false without one.
bool TF_Gerador_Documentos::PosicionarImpressao()
{
    // Here the grid and the merge share one data set, so its current row is already the right one.
    if (xSemDicDados)
        return qrySemDic->Ativo() && !qrySemDic->Vazio();
    // A closed set is opened here, which lets the preview page work without a visit to the
    // selection page.
    if (!TB_Impressao->Ativo())
        ImpressaoRefresh();
    if (!TB_Impressao->Ativo() || TB_Impressao->Vazio())
        return false;
    TConjuntoDados *grade = Dicionario_Dados1 && xScroll ? Dicionario_Dados1->GridDataSet() : nullptr;
    // Without a usable grid row there is nothing to follow, and the merge keeps the print set's
    // own current row.
    if (grade == nullptr || !grade->Ativo() || grade->Vazio() || FCampoChave.isEmpty())
        return true;
    // Grid and print set are separate queries, so the row is matched by key. If the grid stands on
    // key 25 and the print set has no 25, the result is false and the callers stop before merging.
    return TB_Impressao->Localizar(FCampoChave, grade->Valor(FCampoChave));
}

void TF_Gerador_Documentos::MostrarAvisos(const QStringList &avisos)
{
    for (const QString &aviso : avisos)
        Dialogos().Mensagem(fgd_Erro, aviso, IDialogos::TIcone::Erro);
}

// The template through passes 1 and 2, with the table's rows registered
// for its formulas.
QString TF_Gerador_Documentos::PrepararTexto()
{
    // The rows are registered before the callers hand the returned text to PrepararModelo, which
    // may already meet formulas. The text itself is only decoded here.
    RegistrarTabela(DadosDaMesclagem());
    const TModeloGerador modelo = FModelos->Ler(CodigoAtual());
    return DeWin1252(modelo.Relatorio);
}

// The preview: the grid's current row merged into one document.
void TF_Gerador_Documentos::CarregaRelatorio()
{
    // Cleared before the test, so a selection without a row shows an empty page and not the
    // previous preview.
    txtVisualizacao->clear();
    if (!PosicionarImpressao())
        return;
    TMesclagemDocumento mesclagem(FAvaliador);
    const QString preparado = mesclagem.PrepararModelo(PrepararTexto());
    TRegistroConjunto registro(DadosDaMesclagem(), *FValores, TabelaDoModelo() ? TabelaDoModelo()->Tabela : QString());
    const QStringList documentos = mesclagem.MesclarRegistro(preparado, registro, TModoMesclagem::Visualizacao);
    // Asked for after the merge, because mesclagem gathers its messages while it works.
    MostrarAvisos(mesclagem.Avisos());
    if (!documentos.isEmpty())
        txtVisualizacao->setHtml(LerTextoOuRTF(documentos.first()).Corpo().toHtml());
}

void TF_Gerador_Documentos::ImprimirClick()
{
    setEnabled(false);
    // Its destructor enables the window again on each way out, including the early returns and an
    // exception. Code added below needs no setEnabled of its own.
    struct TReabilitar
    {
        QWidget *Janela;
        ~TReabilitar() { Janela->setEnabled(true); }
    } reabilitar{this};
    if (!PosicionarImpressao())
        return;
    TMesclagemDocumento mesclagem(FAvaliador);
    const QString preparado = mesclagem.PrepararModelo(PrepararTexto());
    const QStringList documentos =
        DocumentosParaImpressao(preparado, mesclagem, DadosDaMesclagem(), *FValores,
                                TabelaDoModelo() ? TabelaDoModelo()->Tabela : QString(), chkIndividual->isChecked());
    MostrarAvisos(mesclagem.Avisos());
    if (documentos.isEmpty())
        return;
    ImprimirPaginas(PaginasDosDocumentos(documentos, edDescricao->text().trimmed()));
}

void TF_Gerador_Documentos::ExportarClick(TFormatoDocumento formato)
{
    const bool individual = chkIndividual->isChecked();
    TConjuntoDados *grade = xSemDicDados ? qrySemDic : Dicionario_Dados1 ? Dicionario_Dados1->GridDataSet() : nullptr;
    // A missing or closed grid counts as 0 records. The number serves only to decide whether to
    // ask for confirmation.
    const int registros = grade && grade->Ativo() ? grade->Quantidade() : 0;
    if (ExportacaoPedeConfirmacao(registros, individual)
        && !Dialogos().PerguntaPadraoNao(fgd_Atencao, PerguntaExportacaoDemorada))
        return;
    const QString pasta = QDir(Info.Caminho).filePath(QStringLiteral("DATA/") + Info.Modulo);
    QDir().mkpath(pasta);
    // The final slash makes the suggestion a folder without a file name. For module MIRZ it ends
    // in DATA/MIRZ/, and mkpath has created it by then.
    QString caminho = pasta + QLatin1Char('/');
    bool contador = true;
    if (EscolherDestino(caminho, contador, Info.Modulo) != 1)
        return;
    if (!PosicionarImpressao())
        return;
    TPedidoExportacao pedido;
    // The chosen path is split in two: DATA/MIRZ/Aviso gives a folder ending in DATA/MIRZ and the
    // name Aviso. A path left ending in a slash gives an empty name.
    pedido.Pasta = QFileInfo(caminho).absolutePath();
    pedido.Nome = QFileInfo(caminho).fileName();
    pedido.Formato = formato;
    pedido.Sufixo = contador ? TSufixoExportacao::Contador : TSufixoExportacao::Referencial;
    pedido.CampoChave = FCampoChave;
    pedido.Individual = individual;
    TMesclagemDocumento mesclagem(FAvaliador);
    const QString preparado = mesclagem.PrepararModelo(PrepararTexto());
    ExportarDocumentos(preparado, mesclagem, DadosDaMesclagem(), *FValores,
                       TabelaDoModelo() ? TabelaDoModelo()->Tabela : QString(), pedido);
    MostrarAvisos(mesclagem.Avisos());
    Dialogos().Mensagem(fgd_Atencao, QStringLiteral("Exportação realizada com sucesso!"), IDialogos::TIcone::Informacao);
}

#include "moc_F_Gerador_Documentos.cpp"
