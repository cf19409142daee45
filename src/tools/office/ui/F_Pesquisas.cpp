/*
 * Builds the window of research sources and takes a source through browsing, editing and deletion,
 * and its documents through adding, opening and removal. Moving in the grid moves the current
 * record of Dados->Lista, whose RegistroMudou signal refills the choice fields. The inherited
 * cycle calls the overrides, which copy values between the fields and a TFontePesquisa and then go
 * back to the list through VoltarParaLista. FAba holds the last accepted tab, so that AbaMudando
 * can turn back a refused change. FDocumentos and the rows of the document tree correspond by
 * position, which is why CarregarDocumentos fills them together.
 */
#include "F_Pesquisas.h"

#include "AberturaArquivo.h"
#include "AcaoJanela.h"
#include "CampoData.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "MenuGrade.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString pesqf_Titulo = QStringLiteral("Fontes de Pesquisas");
// These indexes must follow the order of the addTab calls in the constructor. A page inserted
// between them would shift what AbaMudando and EstadoMudou enable, refuse or load.
const int pesqf_AbaLista = 0;
const int pesqf_AbaDetalhes = 1;
const int pesqf_AbaFontes = 2;

// The date edit shows its lowest date as blank: a source without a date
// stays without one.
const QDate pesqf_DataVazia(1900, 1, 1);

// Makes a field that accepts free text and also offers known values. With NoInsert, pressing Enter
// on a new text does not add it to the drop-down, so the items come only from pesqf_Preencher. The
// length limit sits on the inner line edit, because that is where the typing happens.
QComboBox *pesqf_Escolha(QWidget *pai, int tamanho)
{
    auto *escolha = new QComboBox(pai);
    escolha->setEditable(true);
    escolha->setInsertPolicy(QComboBox::NoInsert);
    escolha->lineEdit()->setMaxLength(tamanho);
    return escolha;
}

// Replaces the items without losing what the field shows. Clearing an editable combo empties its
// text, and adding items to an empty one selects the first, so the text is saved before and put
// back after. With "Solo" in the field and new items "Água" and "Clima", the field still reads
// "Solo" and not "Água".
void pesqf_Preencher(QComboBox *escolha, const QStringList &itens)
{
    const QString texto = escolha->currentText();
    escolha->clear();
    escolha->addItems(itens);
    escolha->setEditText(texto);
}

} // namespace

// The order matters here: Dados exists before anything asks it for rows, the list is opened and
// given to the grid, and only then are the list and tab signals connected. The first load
// therefore does not run those handlers on a half-built window. The closing ListaMudou sets the
// buttons for the first time.
TF_Pesquisas::TF_Pesquisas(QWidget *pai)
    : TfrmCicloCadastro(pesqf_Titulo, pai)
{
    setObjectName(QStringLiteral("F_Pesquisas"));
    resize(760, 460);
    // The right is checked once, when the window is created. The cycle takes it further down from
    // Dados->Gerir(), not from a second check of the key.
    Dados = new TFontesPesquisa(ConfAcessos1().ConferirChave(QStringLiteral("UVE_GERI_FONTES")), this);

    pcPaginas = new QTabWidget(this);

    // "L&ista"
    grdLista = new TGradeKolt;
    grdLista->setObjectName(QStringLiteral("grdLista"));
    pcPaginas->addTab(grdLista, QStringLiteral("L&ista"));

    // "Detal&hes"
    auto *detalhes = new QWidget;
    auto *formulario = new QFormLayout(detalhes);
    cbAssunto = pesqf_Escolha(detalhes, 50);
    dtData = new QDateEdit(detalhes);
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtData->setCalendarPopup(true);
    // Registers the lowest date as the blank one, so that the field can stand for a source without
    // a date.
    PrepararCampoDataVazia(dtData, QDateTime(pesqf_DataVazia, QTime(0, 0)));
    dtData->setMaximumWidth(130);
    edtPalavraChave = new QLineEdit(detalhes);
    edtPalavraChave->setMaxLength(50);
    cbComplemento = pesqf_Escolha(detalhes, 50);
    cbFonte = pesqf_Escolha(detalhes, 30);
    formulario->addRow(QStringLiteral("&Assunto"), cbAssunto);
    formulario->addRow(QStringLiteral("Data da Pes&quisa"), dtData);
    formulario->addRow(QStringLiteral("Pala&vra Chave"), edtPalavraChave);
    formulario->addRow(QStringLiteral("Comple&mento"), cbComplemento);
    formulario->addRow(QStringLiteral("Fonte de Pesq&uisa"), cbFonte);
    auto *botoesDetalhes = new QHBoxLayout;
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), detalhes);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), detalhes);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);
    botoesDetalhes->addStretch();
    botoesDetalhes->addWidget(btnSalvar);
    botoesDetalhes->addWidget(btnCancelar);
    formulario->addRow(botoesDetalhes);
    LigarBotao(btnSalvar, TAcaoCadastro::Salvar);
    LigarBotao(btnCancelar, TAcaoCadastro::Cancelar);
    pcPaginas->addTab(detalhes, QStringLiteral("Detal&hes"));

    // "F&ontes"
    auto *fontes = new QWidget;
    auto *colunas = new QHBoxLayout(fontes);
    lstDocumentos = new QTreeWidget(fontes);
    lstDocumentos->setRootIsDecorated(false);
    lstDocumentos->setHeaderLabels({QStringLiteral("Fonte"), QStringLiteral("Extensão")});
    lstDocumentos->header()->setStretchLastSection(false);
    lstDocumentos->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    imgDocumento = new QLabel(fontes);
    imgDocumento->setAlignment(Qt::AlignCenter);
    imgDocumento->setMinimumWidth(120);
    auto *botoesFontes = new QVBoxLayout;
    btnAdicionar = new QPushButton(QStringLiteral("&Adicionar"), fontes);
    btnRemover = new QPushButton(QStringLiteral("&Remover"), fontes);
    btnAbrir = new QPushButton(QStringLiteral("A&brir"), fontes);
    btnFecharFontes = new QPushButton(QStringLiteral("&Fechar"), fontes);
    ImgBotao(btnAdicionar, 1);
    ImgBotao(btnRemover, 40);
    ImgBotao(btnAbrir, 93);
    ImgBotao(btnFecharFontes, 24);
    for (QPushButton *b : {btnAdicionar, btnRemover, btnAbrir, btnFecharFontes})
        botoesFontes->addWidget(b);
    botoesFontes->addStretch();
    colunas->addWidget(lstDocumentos, 1);
    colunas->addWidget(imgDocumento);
    colunas->addLayout(botoesFontes);
    // This rule looks only at the management right, not at whether the list is empty or a record
    // is being edited. "A&brir" and the page's "&Fechar" are not tied to it, so those without the
    // right can still open documents.
    Ciclo().DefinirAcao(QStringLiteral("Documentos"), [](const TSituacaoCadastro &s) { return s.Gerencia; });
    LigarBotao(btnAdicionar, QStringLiteral("Documentos"));
    LigarBotao(btnRemover, QStringLiteral("Documentos"));
    connect(btnAdicionar, &QPushButton::clicked, this, &TF_Pesquisas::btnAdicionarClick);
    connect(btnRemover, &QPushButton::clicked, this, &TF_Pesquisas::btnRemoverClick);
    connect(btnAbrir, &QPushButton::clicked, this, &TF_Pesquisas::btnAbrirClick);
    connect(btnFecharFontes, &QPushButton::clicked, this, &TF_Pesquisas::FecharJanela);
    connect(lstDocumentos, &QTreeWidget::itemDoubleClicked, this, &TF_Pesquisas::btnAbrirClick);
    // A change of the current row refreshes the picture. CarregarDocumentos blocks this signal
    // while it refills the tree and calls MostrarDocumento itself.
    connect(lstDocumentos, &QTreeWidget::currentItemChanged, this, &TF_Pesquisas::MostrarDocumento);
    pcPaginas->addTab(fontes, QStringLiteral("F&ontes"));

    // Main buttons.
    pnlBotoes = new QWidget(this);
    auto *botoes = new QHBoxLayout(pnlBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    const auto botao = [&](const QString &texto) {
        auto *b = new QPushButton(texto, pnlBotoes);
        botoes->addWidget(b);
        return b;
    };
    btnNovo = botao(QStringLiteral("&Novo"));
    btnEditar = botao(QStringLiteral("E&ditar"));
    btnExcluir = botao(QStringLiteral("&Excluir"));
    btnFiltrar = botao(QStringLiteral("Filtra&r"));
    btnImprimir = botao(QStringLiteral("Im&primir"));
    botoes->addStretch();
    btnFechar = botao(QStringLiteral("&Fechar"));
    LigarBotao(btnNovo, TAcaoCadastro::Novo);
    LigarBotao(btnEditar, TAcaoCadastro::Editar);
    LigarBotao(btnExcluir, TAcaoCadastro::Excluir);
    connect(btnFiltrar, &QPushButton::clicked, this, &TF_Pesquisas::btnFiltrarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TF_Pesquisas::btnImprimirClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Pesquisas::FecharJanela);
    TituloExclusao = QStringLiteral("Exclusão de Fonte");
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir a fonte de pesquisa selecionada?");
    ImgBotao(btnNovo, 35);
    ImgBotao(btnEditar, 20);
    ImgBotao(btnExcluir, 22);
    ImgBotao(btnFiltrar, 25);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPaginas);
    layout->addWidget(pnlBotoes);

    // Opening.
    Dados->Abrir();
    // The model must be set before the selection model is connected below: a view gets a new
    // selection model with each setModel, and a connection to the earlier one would no longer
    // report the grid's rows.
    grdLista->setModel(Dados->Lista);
    PadronizadxGrid(grdLista);
    grdLista->horizontalHeader()->setStretchLastSection(true);
    grdLista->resizeColumnsToContents();
    // The filter's screen name is derived from the class name, so renaming the class changes it
    // too.
    Filtro.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(metaObject()->className());
    // The lengths given to the filter equal the limits of the editors above: 50 for the subject,
    // 30 for the source and 50 for the keyword. Change both sides together, or a stored value
    // could be longer than what the filter lets the user type.
    Filtro.AddCampos(QStringLiteral("ASSUNTO"), QStringLiteral("Assunto"), u'C', 50, 0, QString(), QStringLiteral("ECNORMAL"));
    Filtro.AddCampos(QStringLiteral("FONTE"), QStringLiteral("Fonte de Pesquisa"), u'C', 30, 0, QString(),
                     QStringLiteral("ECNORMAL"));
    Filtro.AddCampos(QStringLiteral("DATA"), QStringLiteral("Data"), u'D', 0, 0, QString(), QStringLiteral("ECNORMAL"));
    Filtro.AddCampos(QStringLiteral("PALAVRA_CHAVE"), QStringLiteral("Palavra Chave"), u'C', 50, 0, QString(),
                     QStringLiteral("ECNORMAL"));
    CarregarEscolhas();

    connect(grdLista->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        // The current index is invalid when the grid has no current row, for example after the
        // list is emptied. IndiceOrigem converts the grid's index, since IrPara is given a row of
        // the list and not a position on screen.
        if (Ciclo().Navegando() && atual.isValid())
            Dados->Lista->IrPara(grdLista->IndiceOrigem(atual).row());
    });
    // Keeps the choice fields on the current record while browsing. During an edit it returns at
    // once, otherwise a record change would overwrite what the user is typing. The date and the
    // keyword are not refreshed here; IniciarInsercao and IniciarEdicao set them.
    connect(Dados->Lista, &TConjuntoDados::RegistroMudou, this, [this] {
        if (Ciclo().EmEdicao())
            return;
        const TFontePesquisa fonte = Dados->Atual();
        cbAssunto->setEditText(fonte.Assunto);
        cbFonte->setEditText(fonte.Fonte);
        cbComplemento->setEditText(fonte.Complemento);
    });
    connect(pcPaginas, &QTabWidget::currentChanged, this, &TF_Pesquisas::AbaMudando);
    Ciclo().DefinirGerencia(Dados->Gerir());
    ListaMudou();
}

void TF_Pesquisas::FormShow()
{
    TF_Padrao::FormShow();
    // An older database keeps the keyword in 20 characters: it is enlarged
    // and the window is opened again.
    if (TFontesPesquisa::AumentarPalavraChave()) {
        Dialogos().Mensagem(QStringLiteral("Aumento de Campo"),
                            QStringLiteral("O sistema estará trocando o tamanho do campo [Palavra_Chave].\n"
                                           "Favor entrar novamente na tela."),
                            IDialogos::TIcone::Aviso);
        // A zero timer runs the close from the event loop, after the show has finished, and not
        // from inside it.
        QTimer::singleShot(0, this, &TF_Pesquisas::FecharJanela);
    }
}

// Run after whatever may have changed the known values: opening, saving, cancelling and deleting.
// The text in the fields survives, as pesqf_Preencher restores it.
void TF_Pesquisas::CarregarEscolhas()
{
    pesqf_Preencher(cbAssunto, Dados->Assuntos);
    pesqf_Preencher(cbFonte, Dados->Fontes);
    pesqf_Preencher(cbComplemento, Dados->Complementos);
}

// The cycle has to learn whether the list is empty before the buttons are refreshed, since their
// rules depend on it.
void TF_Pesquisas::ListaMudou()
{
    Ciclo().DefinirListaVazia(Dados->Lista->Quantidade() == 0);
    AtualizarBotoes();
}

// The details page is enabled only during an edit. The button panel needs both conditions: while
// browsing it shows on the list page but not on "F&ontes".
void TF_Pesquisas::EstadoMudou()
{
    const bool editando = Ciclo().EmEdicao();
    pcPaginas->setTabEnabled(pesqf_AbaDetalhes, editando);
    pnlBotoes->setVisible(!editando && pcPaginas->currentIndex() != pesqf_AbaFontes);
}

// The tab widget reports a change after making it, so a refusal means switching back. FAba still
// holds the page the user came from, as it is updated only once the change is accepted.
void TF_Pesquisas::AbaMudando(int destino)
{
    const int origem = FAba;
    if (destino == origem)
        return;
    // Editing stays on "Detal&hes"; an empty list changes no tab.
    const bool editando = Ciclo().EmEdicao();
    // Leaving the details page during an edit is refused: from 1 to 0 the index returns to 1.
    // While browsing an empty list, going from 0 to 2 returns to 0. Starting an insertion in an
    // empty list, from 0 to 1, passes both tests because the edit is already on and the origin is
    // the list.
    const bool recusar = (editando && origem == pesqf_AbaDetalhes)
                         || (!editando && Dados->Lista->Quantidade() == 0 && destino != pesqf_AbaLista);
    if (recusar) {
        // Without the blocker, going back would emit currentChanged and enter this method again.
        QSignalBlocker bloqueio(pcPaginas);
        pcPaginas->setCurrentIndex(origem);
        return;
    }
    FAba = destino;
    // The documents are loaded on entering the page, so they belong to the source that is current
    // at that moment.
    if (destino == pesqf_AbaFontes)
        CarregarDocumentos();
    pnlBotoes->setVisible(!editando && destino != pesqf_AbaFontes);
}

// Empties the fields for a new source; an invalid QDate makes the date field blank. The state is
// refreshed before the details page is chosen, because that page is disabled while browsing.
void TF_Pesquisas::IniciarInsercao()
{
    for (QComboBox *escolha : {cbAssunto, cbFonte, cbComplemento})
        escolha->setEditText(QString());
    edtPalavraChave->clear();
    MostrarDataNoCampo(dtData, QDate());
    AtualizarBotoes();
    pcPaginas->setCurrentIndex(pesqf_AbaDetalhes);
    cbAssunto->setFocus();
}

void TF_Pesquisas::IniciarEdicao()
{
    // A reference of 0 means there is no current source. The exception keeps this method from
    // returning normally, as if the edit had been prepared.
    if (Dados->Referencial() == 0) {
        Dialogos().Mensagem(QStringLiteral("Editar Fonte"), QStringLiteral("Não há fonte para editar!"),
                            IDialogos::TIcone::Informacao);
        throw EAbortado(QStringLiteral("Não há fonte para editar!"));
    }
    const TFontePesquisa fonte = Dados->Atual();
    cbAssunto->setEditText(fonte.Assunto);
    cbFonte->setEditText(fonte.Fonte);
    cbComplemento->setEditText(fonte.Complemento);
    edtPalavraChave->setText(fonte.PalavraChave);
    MostrarDataNoCampo(dtData, fonte.Data.date());
    AtualizarBotoes();
    pcPaginas->setCurrentIndex(pesqf_AbaDetalhes);
    cbAssunto->setFocus();
}

void TF_Pesquisas::GravarRegistro(TOperacao operacao)
{
    // The typed dates are confirmed before anything is read from the fields, so a refusal leaves
    // Dados untouched.
    if (!ConfirmarDatasDigitadas(this))
        throw EAbortado(QStringLiteral("Data digitada não confirmada."));
    TFontePesquisa fonte;
    fonte.Assunto = cbAssunto->currentText();
    fonte.Fonte = cbFonte->currentText();
    fonte.Complemento = cbComplemento->currentText();
    fonte.PalavraChave = edtPalavraChave->text();
    const QDate data = DataDoCampo(dtData);
    // The field holds only a day, so the time is set to midnight: 05/03/2020 becomes 05/03/2020
    // 00:00. A blank field gives an invalid date, which is stored as a null QDateTime and not as
    // the lowest date.
    fonte.Data = data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime();
    Dados->Salvar(fonte, operacao == opInserir);
}

void TF_Pesquisas::RegistroGravado()
{
    VoltarParaLista();
}

void TF_Pesquisas::EdicaoCancelada()
{
    VoltarParaLista();
}

// Common end of a saved and of a cancelled edit. Qt leaves a current tab that gets disabled and
// may pick "F&ontes", so the list page is chosen explicitly after the refresh.
void TF_Pesquisas::VoltarParaLista()
{
    AtualizarBotoes();
    pcPaginas->setCurrentIndex(pesqf_AbaLista);
    CarregarEscolhas();
    ListaMudou();
    // Emitted by hand because the handler ignores record changes during an edit, and
    // CarregarEscolhas keeps the text in the fields. After a cancel this puts the current record's
    // values back over the typed ones.
    emit Dados->Lista->RegistroMudou();
}

bool TF_Pesquisas::ConfirmarExclusao()
{
    // The refusals (no right, nothing to delete) come before the question.
    bool podeExcluir = false;
    // The flag is set only after the check has returned. A check that throws leaves it false, and
    // the question is never asked.
    ExecutarAcao(this, [&] {
        Dados->VerificarExclusao();
        podeExcluir = true;
    }, QStringLiteral("Exclusão de Fonte"));
    return podeExcluir && TfrmCicloCadastro::ConfirmarExclusao();
}

void TF_Pesquisas::ExcluirRegistro()
{
    ExecutarAcao(this, [&] {
        pcPaginas->setCurrentIndex(pesqf_AbaLista);
        Dados->Excluir();
    }, QStringLiteral("Exclusão de Fonte"));
    ListaMudou();
    CarregarEscolhas();
}

void TF_Pesquisas::btnFiltrarClick()
{
    // A filter that was not carried out leaves the present list as it is.
    if (!Filtro.Executar())
        return;
    ExecutarAcao(nullptr, [&] {
        Dados->Abrir(Filtro.Resultado);
    }, pesqf_Titulo);
    ListaMudou();
}

void TF_Pesquisas::btnImprimirClick()
{
    if (Dados->Lista->Quantidade() == 0) {
        Dialogos().Mensagem(QStringLiteral("Impressão de Fonte"), QStringLiteral("Não há fonte para imprimir!"),
                            IDialogos::TIcone::Informacao);
        return;
    }
    ExecutarAcao(nullptr, [&] {
        PrintGrid(*grdLista, pesqf_Titulo, QString(), true, 30000);
    }, QStringLiteral("Impressão de Fonte"));
}

// Refills FDocumentos and the tree in the same order, because DocumentoAtual uses the row number
// as an index into FDocumentos. Sorting the tree or filling only one of them would make the
// buttons act on another document. The items belong to the tree, and its clear deletes them.
void TF_Pesquisas::CarregarDocumentos()
{
    FDocumentos = Dados->Documentos();
    QSignalBlocker bloqueio(lstDocumentos);
    lstDocumentos->clear();
    for (const TDocumentoDigitalizado &documento : FDocumentos)
        new QTreeWidgetItem(lstDocumentos, {documento.Descricao, documento.Extensao});
    if (!FDocumentos.isEmpty())
        lstDocumentos->setCurrentItem(lstDocumentos->topLevelItem(0));
    // Called once after the signals were blocked; it also clears the picture when there are no
    // documents.
    MostrarDocumento();
}

// Shows the style's generic file icon, not the document's content. An Id of 0 means that nothing
// is selected.
void TF_Pesquisas::MostrarDocumento()
{
    const TDocumentoDigitalizado documento = DocumentoAtual();
    if (documento.Id == 0) {
        imgDocumento->clear();
        return;
    }
    imgDocumento->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(48, 48));
    imgDocumento->setToolTip(documento.Descricao + documento.Extensao);
}

// Without a current item the index is -1, and the range check turns that into a default
// TDocumentoDigitalizado. Callers test its Id against 0. With three documents, rows 0 to 2 return
// an entry of FDocumentos.
TDocumentoDigitalizado TF_Pesquisas::DocumentoAtual() const
{
    const int linha = lstDocumentos->indexOfTopLevelItem(lstDocumentos->currentItem());
    return linha >= 0 && linha < FDocumentos.size() ? FDocumentos.at(linha) : TDocumentoDigitalizado();
}

void TF_Pesquisas::btnAdicionarClick()
{
    const QStringList arquivos = QFileDialog::getOpenFileNames(this, QStringLiteral("Selecione as Fontes de Pesquisa"),
                                                               QString(), QStringLiteral("Todos os arquivos (*)"));
    // Cancelling the dialog gives an empty list, and nothing is stored or reloaded.
    if (!arquivos.isEmpty())
        AdicionarArquivos(arquivos);
}

void TF_Pesquisas::AdicionarArquivos(const QStringList &arquivos)
{
    ExecutarAcao(nullptr, [&] {
        Dados->AdicionarFontes(arquivos);
    }, QStringLiteral("Adicionar Documento"));
    CarregarDocumentos();
}

void TF_Pesquisas::btnRemoverClick()
{
    // A copy is taken, so the question and the removal refer to the same document even if the
    // selection moves.
    const TDocumentoDigitalizado documento = DocumentoAtual();
    if (documento.Id == 0) {
        Dialogos().Mensagem(QStringLiteral("Remover Documento"), QStringLiteral("Não há documento para remover!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (!Dialogos().Pergunta(QStringLiteral("Remover Documento"),
                             QStringLiteral("Deseja realmente remover o documento selecionado?")))
        return;
    ExecutarAcao(nullptr, [&] {
        Dados->RemoverDocumento(documento);
    }, QStringLiteral("Remover Documento"));
    CarregarDocumentos();
}

void TF_Pesquisas::btnAbrirClick()
{
    const TDocumentoDigitalizado documento = DocumentoAtual();
    if (documento.Id == 0) {
        Dialogos().Mensagem(QStringLiteral("Abrir Documento"), QStringLiteral("Não há documento para abrir!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    ExecutarAcao(nullptr, [&] {
        // The document is first made available as a file, whose path goes to the desktop. A
        // refusal by the desktop comes back as false, not as an exception, so it needs its own
        // message.
        const QString arquivo = Dados->PrepararAbertura(documento);
        if (!AbrirArquivoNoDesktop(arquivo))
            Dialogos().Mensagem(QStringLiteral("Abrir Documento"),
                                QStringLiteral("Não foi possível abrir o arquivo %1.").arg(arquivo),
                                IDialogos::TIcone::Aviso);
    }, QStringLiteral("Abrir Documento"), IDialogos::TIcone::Aviso);
}

#include "moc_F_Pesquisas.cpp"
