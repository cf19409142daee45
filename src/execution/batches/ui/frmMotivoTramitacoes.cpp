/*
 * Specialises the standard registration window for the reasons of procedural occurrences. quPadrao
 * holds the list and quPadraoEdicao the row shown or edited on the detail page. MostrarCampos
 * copies that row into the controls, and the controls' handlers write back while it is being
 * inserted or edited; FMostrando keeps the copying from being taken for input. The kind of value
 * governs the amount box, which MostrarValor sets up again whenever the kind, the row or the page
 * changes. Saving keeps the returned key so that the list can stand on that reason afterwards.
 */
#include "frmMotivoTramitacoes.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "MotivosTramitacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace fmotivo {

const QString chave = QStringLiteral("ID_MOTIVO_TRAMITACAO");
// The value kinds in the order of their list.
const QString tipos = QStringLiteral("SVFQA");
// Runs parallel to the letters above, and the kind list on the detail page uses the same
// positions: "Q" is at 3, which is "Quantitativo". A new kind must go into both at the same place.
const QStringList textosTipos = {QStringLiteral("Sem Valor"), QStringLiteral("Variável"), QStringLiteral("Fixo"),
                                 QStringLiteral("Quantitativo"), QStringLiteral("Atual")};

// Anything other than S or N, including an empty value, is displayed as blank.
QString SimNao(const QVariant &valor)
{
    const QString letra = valor.toString().trimmed();
    if (letra == QLatin1String("S"))
        return QStringLiteral("Sim");
    return letra == QLatin1String("N") ? QStringLiteral("Não") : QString();
}

QString TextoTipo(const QVariant &valor)
{
    const QString letra = valor.toString().trimmed();
    // The length is tested because indexOf searches for substrings: an empty text would be found
    // at 0 and shown as "Sem Valor", and "VF" would be found at 1.
    const int posicao = letra.size() == 1 ? int(tipos.indexOf(letra)) : -1;
    return posicao < 0 ? QString() : textosTipos.at(posicao);
}

QString Moeda(double valor)
{
    return ValorEmTexto(valor);
}

// "Sim" is position 0 and "Não" position 1; MostrarCampos and ListaMudou translate between these
// positions and the letters.
QComboBox *SimNaoLista(QWidget *pai, const char *nome)
{
    auto *lista = new QComboBox(pai);
    lista->setObjectName(QString::fromLatin1(nome));
    lista->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    return lista;
}

// A typed amount as the clerk writes it ("1.234,50" or "12.5"); null when
// empty or not a number.
QVariant LerValor(const QString &texto)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    const std::optional<double> valor = NumeroDigitado(limpo);
    return valor ? QVariant(*valor) : QVariant(QMetaType(QMetaType::Double));
}

// The row takes values only while it is inserted or edited.
bool Gravavel(const TConjuntoDados &edicao)
{
    return edicao.Estado() == TEstadoDados::Edicao || edicao.Estado() == TEstadoDados::Insercao;
}

} // namespace fmotivo

TfrmMotivoTramitacoes::TfrmMotivoTramitacoes(QWidget *pai)
    : TfrmPadraoCadastro(QStringLiteral("Motivos de Tramitações"), pai)
{
    setObjectName(QStringLiteral("frmMotivoTramitacoes"));
    NomeTabela = QStringLiteral("KOLT_MOTIVO_TRAMITACOES");
    NomeCampoID = fmotivo::chave;
    ChaveAcesso = QStringLiteral("KOLT_GERE_MOTRA");

    DeclararCampos();
    MontarDetalhes();

    // No search box, status menu, memory, filter composer or jumps to the
    // ends: the list shows inactive reasons through its own check box.
    auto *semUso = new QWidget(this);
    // The unwanted controls are moved into a hidden widget instead of being deleted, so the base
    // class's pointers to them stay valid. Even if one is set visible later, its hidden parent
    // keeps it off the screen.
    semUso->hide();
    for (QWidget *parte : std::initializer_list<QWidget *>{pnlInputPesquisar, pnlBotaoPesquisa, btVisualizar, btPrimeiro,
                                                            btUltimo, btMemoria, btFiltrar})
        parte->setParent(semUso);
    PageControl1->setTabText(0, QStringLiteral("&Motivos"));
    btExcluir = new QPushButton(QStringLiteral("E&xcluir"), Panel2);
    btExcluir->setObjectName(QStringLiteral("btExcluir"));
    ImgBotao(btExcluir, 22);
    chkExibirInativos = new QCheckBox(QStringLiteral("Exibir Inativos"), Panel2);
    chkExibirInativos->setObjectName(QStringLiteral("chkExibirInativos"));
    // The cast is unchecked: it relies on Panel2 being laid out by a QHBoxLayout.
    auto *linha = static_cast<QHBoxLayout *>(Panel2->layout());
    linha->insertWidget(0, chkExibirInativos);
    // The position is looked up after the check box went in at 0 and shifted the others, so the
    // delete button lands directly to the right of the edit button.
    linha->insertWidget(linha->indexOf(btEditar) + 1, btExcluir);
    btAnterior->setToolTip(QStringLiteral("Motivo Anterior"));
    btProximo->setToolTip(QStringLiteral("Próximo Motivo"));
    btNovo->setToolTip(QStringLiteral("Incluir Motivo de Tramitação"));
    btEditar->setToolTip(QStringLiteral("Editar Motivo de Tramitação"));
    btExcluir->setToolTip(QStringLiteral("Excluir Motivo de Tramitação"));
    btSalvar->setToolTip(QStringLiteral("Salva Alterações"));
    btCancelar->setToolTip(QStringLiteral("Cancela Alterações"));
    btImprimir->setToolTip(QStringLiteral("Imprimir Informações do Grid"));

    FormCreate();
    AuditoriaCriar = QStringLiteral("o motivo de tramitação");
    AuditoriaEditar = AuditoriaCriar;
    TituloExclusao = QStringLiteral("Excluir Motivo");
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir o motivo de tramitação selecionado?");
    LigarBotao(btExcluir, TAcaoCadastro::Excluir, TVisivel::Navegando);
    AtualizarBotoes();
    CarregarContas();

    // The query is replaced while the list is closed, and the search then opens it with or without
    // the inactive reasons.
    connect(chkExibirInativos, &QCheckBox::toggled, this, [this](bool todos) {
        ExecutarAcao(this, [this, todos] {
            quPadrao->Fechar();
            quPadrao->DefinirSQL(SQLListaMotivosTramitacao(todos));
            btPesquisarClick();
        });
    });
    // The row can change by moving or by the set being loaded anew, which resets the model; both
    // have to refresh the detail page.
    connect(quPadraoEdicao, &TConjuntoDados::RegistroMudou, this, [this] { MostrarCampos(); });
    connect(quPadraoEdicao, &QAbstractItemModel::modelReset, this, [this] { MostrarCampos(); });
    // The amount's format depends on the page shown, so it is set again on a page change.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { MostrarValor(); });
    connect(btAnterior, &QToolButton::clicked, this, [this] { MostrarValor(); });
    connect(btProximo, &QToolButton::clicked, this, [this] { MostrarValor(); });
    resize(780, 500);
}

void TfrmMotivoTramitacoes::DeclararCampos()
{
    using namespace fmotivo;
    // Starts with the query without inactive reasons, matching the check box, which is unticked at
    // first.
    quPadrao->DefinirSQL(SQLListaMotivosTramitacao(false));
    quPadrao->AdicionarCampo(NovoCampo(chave, QMetaType::Int, QStringLiteral("Código"), false));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Motivo"), true, 60, 40));
    // The labels are read as UTF-8 because "Observação" has accented letters; the column names are
    // plain ASCII.
    for (const auto &[nome, rotulo] : {std::pair{"ATIVO", "Ativo"}, std::pair{"POSSUI_COMPLEMENTO", "Possui Complemento"},
                                       std::pair{"POSSUI_OBSERVACAO", "Observação"}}) {
        TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::QString, QString::fromUtf8(rotulo), true, 1, 12);
        campo.TextoExibicao = SimNao;
        quPadrao->AdicionarCampo(campo);
    }
    TCampo tipo = NovoCampo(QStringLiteral("POSSUI_VALOR"), QMetaType::QString, QStringLiteral("Possui Valor"), true, 1, 14);
    tipo.TextoExibicao = TextoTipo;
    quPadrao->AdicionarCampo(tipo);
    TCampo valor = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"), true, 0, 12);
    valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    quPadrao->AdicionarCampo(valor);
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("ID_CONTA"), QMetaType::Int, QStringLiteral("Conta"), false));

    quPadraoEdicao->DefinirSQL(SQLEdicaoMotivoTramitacao);
    quPadraoEdicao->AdicionarCampo(NovoCampo(chave, QMetaType::Int, QStringLiteral("Código")));
    for (const char *nome : {"DESCRICAO", "ATIVO", "POSSUI_COMPLEMENTO", "POSSUI_OBSERVACAO", "POSSUI_VALOR"}) {
        TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::QString, QString::fromLatin1(nome));
        campo.Tag = 1;
        quPadraoEdicao->AdicionarCampo(campo);
    }
    TCampo valorEdicao = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
    valorEdicao.Tag = 1;
    quPadraoEdicao->AdicionarCampo(valorEdicao);
    TCampo conta = NovoCampo(QStringLiteral("ID_CONTA"), QMetaType::Int, QStringLiteral("Conta"));
    conta.Tag = 1;
    quPadraoEdicao->AdicionarCampo(conta);
}

void TfrmMotivoTramitacoes::MontarDetalhes()
{
    auto *layout = new QVBoxLayout(tsDetalhes);
    auto *formulario = new QFormLayout;
    edDescricao = new QLineEdit(tsDetalhes);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    // The same limit as the size declared for DESCRICAO in the list.
    edDescricao->setMaxLength(60);
    cbAtivo = fmotivo::SimNaoLista(tsDetalhes, "cbAtivo");
    cbComplemento = fmotivo::SimNaoLista(tsDetalhes, "cbComplemento");
    cbObservacao = fmotivo::SimNaoLista(tsDetalhes, "cbObservacao");
    cbTipoValor = new QComboBox(tsDetalhes);
    cbTipoValor->setObjectName(QStringLiteral("cbTipoValor"));
    cbTipoValor->addItems(fmotivo::textosTipos);
    edValor = new QLineEdit(tsDetalhes);
    edValor->setObjectName(QStringLiteral("edValor"));
    edValor->setAlignment(Qt::AlignRight);
    edValor->setMaximumWidth(140);
    cbConta = new QComboBox(tsDetalhes);
    cbConta->setObjectName(QStringLiteral("cbConta"));
    for (QComboBox *lista : {cbAtivo, cbComplemento, cbObservacao, cbTipoValor})
        lista->setMaximumWidth(160);
    formulario->addRow(QStringLiteral("Motivo:"), edDescricao);
    formulario->addRow(QStringLiteral("Ativo:"), cbAtivo);
    formulario->addRow(QStringLiteral("Possui Complemento?"), cbComplemento);
    formulario->addRow(QStringLiteral("Possui Observação?"), cbObservacao);
    formulario->addRow(QStringLiteral("Tipo de Valor:"), cbTipoValor);
    formulario->addRow(QStringLiteral("Valor:"), edValor);
    formulario->addRow(QStringLiteral("Conta:"), cbConta);
    layout->addLayout(formulario);
    layout->addStretch();

    // The description is tied to its column by LigarCampo. The other controls hold positions or
    // formatted text instead of the stored value, so each has a handler that converts it.
    LigarCampo(edDescricao, QStringLiteral("DESCRICAO"));
    connect(cbAtivo, &QComboBox::currentIndexChanged, this, [this] { ListaMudou(cbAtivo, QStringLiteral("ATIVO")); });
    connect(cbComplemento, &QComboBox::currentIndexChanged, this,
            [this] { ListaMudou(cbComplemento, QStringLiteral("POSSUI_COMPLEMENTO")); });
    connect(cbObservacao, &QComboBox::currentIndexChanged, this,
            [this] { ListaMudou(cbObservacao, QStringLiteral("POSSUI_OBSERVACAO")); });
    connect(cbTipoValor, &QComboBox::currentIndexChanged, this, [this] { TipoValorMudou(); });
    connect(cbConta, &QComboBox::currentIndexChanged, this, [this] {
        if (FMostrando || !fmotivo::Gravavel(*quPadraoEdicao))
            return;
        // The blank first entry carries no data, so choosing it yields an invalid variant and
        // stores a null account.
        const QVariant conta = cbConta->currentData();
        quPadraoEdicao->DefinirValor(QStringLiteral("ID_CONTA"), conta.isValid() ? conta : QVariant(QMetaType(QMetaType::Int)));
    });
    // textEdited fires for typing but not for setText, so the amounts written by MostrarValor do
    // not come back as input.
    connect(edValor, &QLineEdit::textEdited, this, [this](const QString &texto) { ValorDigitado(texto); });
}

// The active execution accounts of the module; the first entry clears it.
void TfrmMotivoTramitacoes::CarregarContas()
{
    // The blank entry must be added first, since MostrarCampos uses position 0 for no account. The
    // others show the name and carry the account number as data.
    cbConta->clear();
    cbConta->addItem(QString());
    TConsulta contas(AliasPadrao);
    contas.Preparar(SQLContasMotivoTramitacao);
    contas.Executar();
    while (contas.Proximo())
        cbConta->addItem(contas.Valor(1).toString().trimmed(), contas.Valor(0).toInt());
}

// The number of the list's current reason, or 0 when the list is closed, empty or on no row.
int TfrmMotivoTramitacoes::MotivoAtual() const
{
    if (!quPadrao->Ativo() || quPadrao->Quantidade() == 0 || quPadrao->Linha() < 0)
        return 0;
    return quPadrao->Valor(fmotivo::chave).toInt();
}

// The detail page follows the reason shown, unless it is being edited (an
// edit starting reads it once, forcar).
void TfrmMotivoTramitacoes::MostrarCampos(bool forcar)
{
    if (FMostrando || (Ciclo().EmEdicao() && !forcar))
        return;
    // Setting a position below fires the lists' change handlers. While this flag is up they do not
    // write, so showing a row leaves its data unchanged.
    FMostrando = true;
    const bool temLinha = quPadraoEdicao->Ativo() && quPadraoEdicao->Linha() >= 0;
    auto letra = [this, temLinha](const char *campo) {
        return temLinha ? quPadraoEdicao->Valor(QString::fromLatin1(campo)).toString().trimmed() : QString();
    };
    // Just "N" selects "Não". Any other content, or having no row, shows "Sim".
    cbAtivo->setCurrentIndex(letra("ATIVO") == QLatin1String("N") ? 1 : 0);
    cbComplemento->setCurrentIndex(letra("POSSUI_COMPLEMENTO") == QLatin1String("N") ? 1 : 0);
    cbObservacao->setCurrentIndex(letra("POSSUI_OBSERVACAO") == QLatin1String("N") ? 1 : 0);
    const QString tipo = letra("POSSUI_VALOR");
    // An empty or unknown letter gives -1, which leaves the list without a selection.
    cbTipoValor->setCurrentIndex(tipo.size() == 1 ? int(fmotivo::tipos.indexOf(tipo)) : -1);
    const QVariant conta = temLinha ? quPadraoEdicao->Valor(QStringLiteral("ID_CONTA")) : QVariant();
    // An account missing from the list makes findData return -1, which qMax turns into the blank
    // entry. The row keeps its account number, because the handler does not write while FMostrando
    // is set.
    cbConta->setCurrentIndex(ValorNulo(conta) ? 0 : qMax(0, cbConta->findData(conta.toInt())));
    FMostrando = false;
    // Called directly because the kind list emits no change when two reasons in a row have the
    // same kind, and the box would then keep the previous reason's amount.
    MostrarValor();
}

void TfrmMotivoTramitacoes::ListaMudou(QComboBox *lista, const QString &campo)
{
    // Ignores changes made while a row is being shown, and changes made when the row is not open
    // for writing.
    if (FMostrando || !fmotivo::Gravavel(*quPadraoEdicao))
        return;
    quPadraoEdicao->DefinirValor(campo, lista->currentIndex() == 1 ? QStringLiteral("N") : QStringLiteral("S"));
}

void TfrmMotivoTramitacoes::TipoValorMudou()
{
    const int posicao = cbTipoValor->currentIndex();
    // Position 2, "Fixo", stores "F". Having no selection is excluded because -1 is not a valid
    // index into the letters. The box is refreshed below even when nothing was stored.
    if (!FMostrando && fmotivo::Gravavel(*quPadraoEdicao) && posicao >= 0)
        quPadraoEdicao->DefinirValor(QStringLiteral("POSSUI_VALOR"), QString(fmotivo::tipos.at(posicao)));
    MostrarValor();
}

// The value box by the kind: "Sem Valor" greys it at 0; the others take
// input, shown as ",0.00" while the detail page is the one shown; no kind
// chosen leaves it as it is.
void TfrmMotivoTramitacoes::MostrarValor()
{
    const int posicao = cbTipoValor->currentIndex();
    if (posicao < 0)
        return;
    const bool temLinha = quPadraoEdicao->Ativo() && quPadraoEdicao->Linha() >= 0;
    if (posicao == 0) {
        // During an edit, the stored amount is zeroed along with the box: changing a reason of 50
        // from "Fixo" to "Sem Valor" drops the 50, and changing back does not restore it.
        if (fmotivo::Gravavel(*quPadraoEdicao))
            quPadraoEdicao->DefinirValor(QStringLiteral("VALOR"), 0.0);
        edValor->setEnabled(false);
        edValor->setText(QStringLiteral("0"));
        return;
    }
    edValor->setEnabled(true);
    const QVariant valor = temLinha ? quPadraoEdicao->Valor(QStringLiteral("VALOR")) : QVariant();
    // A null amount empties the box instead of showing 0, so no amount and an amount of zero look
    // different.
    if (ValorNulo(valor))
        edValor->clear();
    else if (TagPagina(PageControl1->currentWidget()) == 1)
        edValor->setText(fmotivo::Moeda(valor.toDouble()));
    else
        edValor->setText(QString::number(valor.toDouble()));
}

void TfrmMotivoTramitacoes::ValorDigitado(const QString &texto)
{
    // Runs on each keystroke, so the row follows the typing. Clearing the box, or a text that is
    // no number, stores null and not 0.
    if (fmotivo::Gravavel(*quPadraoEdicao))
        quPadraoEdicao->DefinirValor(QStringLiteral("VALOR"), fmotivo::LerValor(texto));
}

// A new reason starts active, with complement and observation, without
// value.
void TfrmMotivoTramitacoes::NovoRegistro()
{
    // The base class has to start the new row before values can be stored in it. One letter serves
    // the four columns, but its meaning differs: in POSSUI_VALOR "S" is "Sem Valor", elsewhere it
    // is "Sim".
    TfrmPadraoCadastro::NovoRegistro();
    for (const char *campo : {"ATIVO", "POSSUI_COMPLEMENTO", "POSSUI_OBSERVACAO", "POSSUI_VALOR"})
        quPadraoEdicao->DefinirValor(QString::fromLatin1(campo), QStringLiteral("S"));
    quPadraoEdicao->DefinirValor(QStringLiteral("VALOR"), 0.0);
    // Forced, because MostrarCampos does nothing while an edit is under way, and the controls
    // would go on showing the previous reason.
    MostrarCampos(true);
    edDescricao->setFocus();
}

void TfrmMotivoTramitacoes::EditaRegistro()
{
    TfrmPadraoCadastro::EditaRegistro();
    // Forced for the same reason as in NovoRegistro: by now the edit has begun, and this one
    // reading fills the controls from the row.
    MostrarCampos(true);
    edDescricao->setFocus();
}

void TfrmMotivoTramitacoes::GeraCabecalho()
{
    CabecalhoRelatorio = QStringLiteral("Motivos de Tramitações");
}

void TfrmMotivoTramitacoes::GravarRegistro(TOperacao operacao)
{
    try {
        // The returned key is kept for RegistroGravado, which looks the reason up in the list.
        FGravado = GravarMotivoTramitacao(*quPadraoEdicao, operacao);
    } catch (const ERecusa &) {
        // On a refusal the cursor goes back to the description, and the exception is passed on so
        // that the caller does not take the record as saved.
        edDescricao->setFocus();
        throw;
    }
}

void TfrmMotivoTramitacoes::RegistroGravado()
{
    TfrmPadraoCadastro::RegistroGravado();
    // The reason may be missing from the list, for instance when it was saved as inactive while
    // inactive ones are not shown. The search then fails and the buttons are left alone.
    if (quPadrao->Localizar(fmotivo::chave, FGravado))
        BotoesPesquisa();
}

void TfrmMotivoTramitacoes::EdicaoCancelada()
{
    TfrmPadraoCadastro::EdicaoCancelada();
    // Not forced, so the controls return to the stored values provided the base class has already
    // left the edit.
    MostrarCampos();
}

// A reason in use is refused before the question.
bool TfrmMotivoTramitacoes::ConfirmarExclusao()
{
    // The call's result is not used, so an exception is what stops the deletion here, before the
    // base class asks the clerk.
    ConferirExclusaoMotivoTramitacao(MotivoAtual());
    return TfrmPadraoCadastro::ConfirmarExclusao();
}

void TfrmMotivoTramitacoes::ExcluirRegistro()
{
    ExcluirMotivoTramitacao(MotivoAtual());
    // The search runs again after the deletion so that the list no longer shows the removed
    // reason.
    btPesquisarClick();
}

#include "moc_frmMotivoTramitacoes.cpp"
