/*
 * Runs a register window for office staff over two datasets: quPadrao feeds the list and the
 * deletions, quPadraoEdicao holds the record shown on the detail page. Name, bar registration and
 * the administrator flags are tied to their fields by LigarCampo. Status, user, type and
 * certificate are copied by hand, by MostrarCampos from row to controls and by LerCampos back to
 * the row just before saving. The process digits belong to neither dataset: MostrarFaixas fills
 * their boxes from DonosFaixas, and GravarRegistro passes the checked ones to GravarProcurador as
 * a separate list.
 */
#include "frmProcuradores.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CertificadoProcurador.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "Procuradores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <tuple>
#include <utility>

namespace {

const QString fproc_Chave = QStringLiteral("ID_PROCURADOR");

// Anything but an upper-case "S" after trimming reads as "Não", a null or empty value included.
QString fproc_SimNao(const QVariant &valor)
{
    return valor.toString().trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Selects the item whose data is the value; none for a null value.
void fproc_Selecionar(QComboBox *lista, const QVariant &valor)
{
    // Index 0 is the blank item CarregarListas puts first. An id missing from the list makes
    // findData return -1, which qMax lifts to 0, so it also shows as blank.
    lista->setCurrentIndex(ValorNulo(valor) ? 0 : qMax(0, lista->findData(valor.toInt())));
}

// The inverse of fproc_Selecionar: gives the id behind the chosen item, ready to be stored in an
// integer field.
QVariant fproc_Escolhido(const QComboBox *lista)
{
    const QVariant valor = lista->currentData();
    // The blank item carries no data, so its currentData is invalid. A null of integer type is
    // returned instead, which keeps "nothing chosen" distinct from an id of 0.
    return valor.isValid() ? valor : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

TfrmProcuradores::TfrmProcuradores(QWidget *pai)
    : TfrmPadraoCadastro(TituloCadastroProcuradores, pai)
{
    setObjectName(QStringLiteral("frmProcuradores"));
    NomeTabela = QStringLiteral("KOLT_PROCURADORES");
    NomeCampoID = fproc_Chave;
    NomeCampoPesquisa = QStringLiteral("P.NOME");
    ChaveAcesso = ChaveGerenciaProcuradores;

    DeclararCampos();
    MontarDetalhes();
    PageControl1->setTabText(0, QStringLiteral("Funcionários da &Procuradoria"));

    // No status filter, memory, filter composer or jumps to the ends here.
    auto *semUso = new QWidget(this);
    // Moving the unused buttons under a hidden parent takes them out of their layout and keeps
    // them invisible even if show() is called on them, while the inherited pointers stay valid.
    semUso->hide();
    for (QWidget *parte : std::initializer_list<QWidget *>{btVisualizar, btPrimeiro, btUltimo, btMemoria, btFiltrar})
        parte->setParent(semUso);
    btImprimir->setText(QStringLiteral("I&mprimir"));
    btExcluir = new QPushButton(QStringLiteral("E&xcluir"), Panel2);
    btExcluir->setObjectName(QStringLiteral("btExcluir"));
    // The cast is unchecked, so Panel2 must keep a horizontal box layout. The delete button lands
    // right after btEditar: with btEditar at index 2 it is inserted at 3.
    auto *linha = static_cast<QHBoxLayout *>(Panel2->layout());
    linha->insertWidget(linha->indexOf(btEditar) + 1, btExcluir);

    FormCreate();
    TituloExclusao = QStringLiteral("Excluir Funcionário da Procuradoria");
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir o funcionário selecionado?");
    LigarBotao(btExcluir, TAcaoCadastro::Excluir, TVisivel::Navegando);
    AtualizarBotoes();
    // The lists are filled before the signals below are connected, because MostrarCampos selects
    // users and types by looking their ids up among the items.
    CarregarListas();
    // Both signals are needed: one follows a change of record, the other a reset that replaces the
    // dataset's whole contents.
    connect(quPadraoEdicao, &TConjuntoDados::RegistroMudou, this, [this] { MostrarCampos(); });
    connect(quPadraoEdicao, &QAbstractItemModel::modelReset, this, [this] { MostrarCampos(); });
    resize(760, 560);
}

void TfrmProcuradores::DeclararCampos()
{
    quPadrao->DefinirSQL(SQLListaProcuradores);
    quPadrao->AdicionarCampo(NovoCampo(fproc_Chave, QMetaType::Int, QStringLiteral("ID Procurador"), false));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome do Funcionário"), true, 60, 40));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("NR_OAB"), QMetaType::QString, QStringLiteral("OAB"), true, 10, 10));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("UF_OAB"), QMetaType::QString, QStringLiteral("UF"), true, 2, 4));
    TCampo ativo = NovoCampo(QStringLiteral("ATIVO"), QMetaType::QString, QStringLiteral("Ativo"), true, 1, 6);
    // Changes only the text displayed; the code that reads or writes ATIVO works with "S" and "N".
    ativo.TextoExibicao = fproc_SimNao;
    quPadrao->AdicionarCampo(ativo);
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("FAIXA"), QMetaType::QString, QStringLiteral("Faixa de processo"), true, 254, 20));

    quPadraoEdicao->DefinirSQL(SQLEdicaoProcurador);
    quPadraoEdicao->AdicionarCampo(NovoCampo(fproc_Chave, QMetaType::Int, QStringLiteral("ID Procurador")));
    // The sizes 60, 10 and 2 for name, number and state match the setMaxLength limits in
    // MontarDetalhes, so change them together. Labels go through fromUtf8 because "Número" has an
    // accent.
    for (const auto &[nome, rotulo, tamanho] :
         {std::tuple{"NOME", "Nome", 60}, std::tuple{"ATIVO", "Ativo", 1}, std::tuple{"NR_OAB", "Número", 10},
          std::tuple{"UF_OAB", "UF", 2}, std::tuple{"CERTIFICADO", "Certificado", 200}}) {
        TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::QString, QString::fromUtf8(rotulo), true, tamanho);
        campo.Tag = 1;
        quPadraoEdicao->AdicionarCampo(campo);
    }
    for (const char *nome : {"ID_USUARIO", "TP_PROCURADOR", "ADM_INTIMACAO", "ADM_PAINEL", "ADM_PET_EXCLUSAO", "ADM_LOGINCERT"}) {
        TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::Int, QString::fromLatin1(nome));
        campo.Tag = 1;
        quPadraoEdicao->AdicionarCampo(campo);
    }
}

void TfrmProcuradores::MontarDetalhes()
{
    auto *layout = new QVBoxLayout(tsDetalhes);
    auto *formulario = new QFormLayout;
    edNome = new QLineEdit(tsDetalhes);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(60);
    formulario->addRow(QStringLiteral("Nome"), edNome);

    auto *oab = new QGroupBox(QStringLiteral("OAB"), tsDetalhes);
    auto *linhaOab = new QHBoxLayout(oab);
    edNrOab = new QLineEdit(oab);
    edNrOab->setObjectName(QStringLiteral("edNrOab"));
    edNrOab->setMaxLength(10);
    edUfOab = new QLineEdit(oab);
    edUfOab->setObjectName(QStringLiteral("edUfOab"));
    edUfOab->setMaxLength(2);
    edUfOab->setMaximumWidth(50);
    linhaOab->addWidget(new QLabel(QStringLiteral("Número"), oab));
    linhaOab->addWidget(edNrOab);
    linhaOab->addWidget(new QLabel(QStringLiteral("UF"), oab));
    linhaOab->addWidget(edUfOab);
    linhaOab->addStretch();
    formulario->addRow(oab);

    ckAtivo = new QCheckBox(QStringLiteral("Ativo"), tsDetalhes);
    ckAtivo->setObjectName(QStringLiteral("ckAtivo"));
    formulario->addRow(QString(), ckAtivo);
    cbUsuario = new QComboBox(tsDetalhes);
    cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
    formulario->addRow(QStringLiteral("Usuário"), cbUsuario);
    cbTipo = new QComboBox(tsDetalhes);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    formulario->addRow(QStringLiteral("Tipo"), cbTipo);

    auto *certificado = new QWidget(tsDetalhes);
    auto *linhaCertificado = new QHBoxLayout(certificado);
    linhaCertificado->setContentsMargins(0, 0, 0, 0);
    edCertificado = new QLineEdit(certificado);
    edCertificado->setObjectName(QStringLiteral("edCertificado"));
    // The text can't be typed: it changes through the two buttons beside it or when MostrarCampos
    // shows a record.
    edCertificado->setReadOnly(true);
    btLimparCertificado = new QToolButton(certificado);
    btLimparCertificado->setObjectName(QStringLiteral("btLimparCertificado"));
    btLimparCertificado->setText(QStringLiteral("X"));
    btLimparCertificado->setToolTip(QStringLiteral("Limpar o certificado"));
    btEscolherCertificado = new QToolButton(certificado);
    btEscolherCertificado->setObjectName(QStringLiteral("btEscolherCertificado"));
    btEscolherCertificado->setText(QStringLiteral("..."));
    btEscolherCertificado->setToolTip(QStringLiteral("Escolher o certificado"));
    linhaCertificado->addWidget(edCertificado);
    linhaCertificado->addWidget(btLimparCertificado);
    linhaCertificado->addWidget(btEscolherCertificado);
    formulario->addRow(QStringLiteral("Certificado"), certificado);
    layout->addLayout(formulario);

    auto *flags = new QGroupBox(QStringLiteral("Administração"), tsDetalhes);
    auto *listaFlags = new QVBoxLayout(flags);
    for (const auto &[campo, texto] :
         {std::pair{"ADM_INTIMACAO", "Administrar Intimações: vê e altera as intimações de todos os funcionários"},
          std::pair{"ADM_PAINEL", "Administrar Painel Situacional: vê e imprime os gráficos de qualquer funcionário"},
          std::pair{"ADM_PET_EXCLUSAO", "Administrar exclusão de rascunhos: exclui petições não enviadas de qualquer funcionário"},
          std::pair{"ADM_LOGINCERT", "Abrir login do e-SAJ na aba de certificados"}}) {
        auto *caixa = new QCheckBox(QString::fromUtf8(texto), flags);
        caixa->setObjectName(QStringLiteral("ck") + QString::fromLatin1(campo));
        listaFlags->addWidget(caixa);
        // These boxes are bound to integer fields, so MostrarCampos and LerCampos don't handle
        // them, unlike ckAtivo with its "S" or "N".
        LigarCampo(caixa, QString::fromLatin1(campo));
    }
    layout->addWidget(flags);

    auto *faixas = new QGroupBox(QStringLiteral("Faixa de processo"), tsDetalhes);
    auto *grade = new QGridLayout(faixas);
    for (int digito = 0; digito <= 9; ++digito) {
        auto *caixa = new QCheckBox(QString::number(digito), faixas);
        caixa->setObjectName(QStringLiteral("ckFaixa%1").arg(digito));
        // Four boxes to a row: digit 7 goes to row 1, column 3, and digit 9 to row 2, column 1.
        grade->addWidget(caixa, digito / 4, digito % 4);
        // Appending in ascending order makes a box's index equal its digit, which MostrarFaixas
        // and GravarRegistro rely on.
        ckFaixas.append(caixa);
    }
    layout->addWidget(faixas);
    layout->addStretch();

    LigarCampo(edNome, QStringLiteral("NOME"));
    LigarCampo(edNrOab, QStringLiteral("NR_OAB"));
    LigarCampo(edUfOab, QStringLiteral("UF_OAB"));
    connect(btLimparCertificado, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { LimparCertificado(); }); });
    connect(btEscolherCertificado, &QToolButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { EscolherCertificado(); }); });
}

void TfrmProcuradores::CarregarListas()
{
    cbUsuario->clear();
    // The blank first item has no data; it stands for a null user, and the type list below starts
    // the same way.
    cbUsuario->addItem(QString());
    TConsulta usuarios(AliasPadrao);
    usuarios.Preparar(SQLUsuariosProcuradoria);
    usuarios.Vincular(QStringLiteral("MODULO"), QStringLiteral("KOLT"));
    usuarios.Executar();
    while (usuarios.Proximo())
        cbUsuario->addItem(usuarios.Valor(1).toString().trimmed() + QStringLiteral(" - ") + usuarios.Valor(2).toString().trimmed(),
                           usuarios.Valor(0).toInt());
    cbTipo->clear();
    cbTipo->addItem(QString());
    TConsulta tipos(AliasPadrao);
    tipos.Preparar(SQLTiposProcuradores);
    tipos.Executar();
    while (tipos.Proximo())
        cbTipo->addItem(tipos.Valor(1).toString().trimmed(), tipos.Valor(0).toInt());
}

// Returns 0 when there is no current row or its key is null, so 0 means "no saved member" to
// MostrarFaixas.
int TfrmProcuradores::ProcuradorAtual() const
{
    if (quPadraoEdicao->Ativo() && quPadraoEdicao->Linha() >= 0)
        return quPadraoEdicao->Valor(fproc_Chave).toInt();
    return 0;
}

void TfrmProcuradores::MostrarCampos()
{
    // Stops a nested call if filling the controls leads back here through the dataset's signals.
    if (FMostrando)
        return;
    FMostrando = true;
    const bool temLinha = quPadraoEdicao->Ativo() && quPadraoEdicao->Linha() >= 0;
    ckAtivo->setChecked(temLinha && quPadraoEdicao->Valor(QStringLiteral("ATIVO")).toString().trimmed() == QLatin1String("S"));
    fproc_Selecionar(cbUsuario, temLinha ? quPadraoEdicao->Valor(QStringLiteral("ID_USUARIO")) : QVariant());
    fproc_Selecionar(cbTipo, temLinha ? quPadraoEdicao->Valor(QStringLiteral("TP_PROCURADOR")) : QVariant());
    edCertificado->setText(temLinha ? quPadraoEdicao->Valor(QStringLiteral("CERTIFICADO")).toString().trimmed() : QString());
    // During editing the boxes are the only place the user's digit choices exist, so a refresh
    // here would wipe them. Methods that start or end an edit call MostrarFaixas themselves.
    if (!Ciclo().EmEdicao())
        MostrarFaixas();
    FMostrando = false;
}

// Every box is first cleared and enabled, then the owned digits are adjusted. For member 7, with
// digit 3 owned by 7 and digit 4 by 9, box 3 ends checked and enabled, box 4 unchecked and
// disabled, and unowned digits stay free to take.
void TfrmProcuradores::MostrarFaixas()
{
    const int atual = ProcuradorAtual();
    for (QCheckBox *caixa : std::as_const(ckFaixas)) {
        caixa->setChecked(false);
        caixa->setEnabled(true);
    }
    for (const auto &[faixa, dono] : DonosFaixas()) {
        // A digit outside 0 to 9 has no box, and at() must not be called with such an index.
        if (faixa < 0 || faixa > 9)
            continue;
        // The test for a positive id keeps an owner of 0 from matching a record that has no id
        // yet, so a new member sees each owned digit as taken.
        ckFaixas.at(faixa)->setChecked(dono == atual && atual > 0);
        ckFaixas.at(faixa)->setEnabled(dono == atual && atual > 0);
    }
}

void TfrmProcuradores::LerCampos()
{
    quPadraoEdicao->DefinirValor(QStringLiteral("ATIVO"), ckAtivo->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    quPadraoEdicao->DefinirValor(QStringLiteral("ID_USUARIO"), fproc_Escolhido(cbUsuario));
    quPadraoEdicao->DefinirValor(QStringLiteral("TP_PROCURADOR"), fproc_Escolhido(cbTipo));
    quPadraoEdicao->DefinirValor(QStringLiteral("CERTIFICADO"), TextoOuNulo(edCertificado->text()));
}

// A new member starts active, with no digit of his own.
void TfrmProcuradores::NovoRegistro()
{
    TfrmPadraoCadastro::NovoRegistro();
    // LerCampos writes ATIVO from the check box, so the default must also reach the screen:
    // MostrarCampos below ticks ckAtivo from this value.
    quPadraoEdicao->DefinirValor(QStringLiteral("ATIVO"), QStringLiteral("S"));
    MostrarCampos();
    MostrarFaixas();
    edNome->setFocus();
}

void TfrmProcuradores::EditaRegistro()
{
    TfrmPadraoCadastro::EditaRegistro();
    MostrarCampos();
    // Needed because MostrarCampos skips the digits while a record is being edited; it also asks
    // for the owners again as the edit begins.
    MostrarFaixas();
    edNome->setFocus();
}

void TfrmProcuradores::GeraCabecalho()
{
    CabecalhoRelatorio = TituloCadastroProcuradores;
}

// Clears only the text on screen. The field follows in LerCampos when saving, so cancelling brings
// the old certificate back.
void TfrmProcuradores::LimparCertificado()
{
    if (Ciclo().EmEdicao())
        edCertificado->clear();
}

void TfrmProcuradores::EscolherCertificado()
{
    if (!Ciclo().EmEdicao())
        return;
    // An empty or blank result leaves the present certificate as it was.
    const QString assunto = TFabrica<ISeletorCertificado>::Criar()->Executar();
    if (!assunto.trimmed().isEmpty())
        edCertificado->setText(assunto.trimmed());
}

void TfrmProcuradores::GravarRegistro(TOperacao operacao)
{
    // Must come first: GravarProcurador reads the dataset, which until now lacks what was changed
    // in the unbound controls.
    LerCampos();
    QList<int> faixas;
    for (int digito = 0; digito < ckFaixas.size(); ++digito) {
        // With boxes 2 and 5 checked the list is {2, 5}; with none checked it is empty.
        if (ckFaixas.at(digito)->isChecked())
            faixas.append(digito);
    }
    try {
        const TProcuradorGravado gravado = GravarProcurador(*quPadraoEdicao, operacao, faixas);
        // Kept for RegistroGravado, which needs the id to find the row and the list for its
        // message. Neither changes when the save throws.
        FGravado = gravado.Id;
        FVarasUnicoAtivo = gravado.VarasUnicoAtivo;
    } catch (const ERecusa &) {
        // A refusal puts the cursor on the name and is thrown on, so the caller still learns that
        // nothing was completed. Other exceptions pass straight through.
        edNome->setFocus();
        throw;
    }
}

void TfrmProcuradores::RegistroGravado()
{
    TfrmPadraoCadastro::RegistroGravado();
    // Moves the list to the record just saved; the search buttons are refreshed only if it is
    // found there.
    if (quPadrao->Localizar(fproc_Chave, FGravado))
        BotoesPesquisa();
    MostrarFaixas();
    // The save has already succeeded by now, so this message reports a condition and does not undo
    // the record.
    if (!FVarasUnicoAtivo.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Erro"), MensagemUnicoAtivo(FVarasUnicoAtivo), IDialogos::TIcone::Erro);
    FVarasUnicoAtivo.clear();
}

void TfrmProcuradores::EdicaoCancelada()
{
    TfrmPadraoCadastro::EdicaoCancelada();
    // Puts back the unbound controls from the row, and the digits from their owners, since the
    // base class has no knowledge of these boxes.
    MostrarCampos();
    MostrarFaixas();
}

bool TfrmProcuradores::ConfirmarExclusao()
{
    // Runs before the question is asked. It returns nothing, so it can stop the deletion only by
    // throwing, and then the user is never asked.
    ConferirExclusaoProcurador(quPadrao->Valor(fproc_Chave).toInt());
    return TfrmPadraoCadastro::ConfirmarExclusao();
}

void TfrmProcuradores::ExcluirRegistro()
{
    // The id comes from the list's current row, the same one ConfirmarExclusao checked. The search
    // is then run again so the list reflects the deletion.
    ExcluirProcurador(quPadrao->Valor(fproc_Chave).toInt());
    btPesquisarClick();
}

#include "moc_frmProcuradores.cpp"
