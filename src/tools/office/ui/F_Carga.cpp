/*
 * Lists the documents handed out to people and lets an entry be added, changed or deleted, with
 * the list on one tab and the fields on the other. The rows live in FDocumentos: Recarregar fills
 * it, MostrarAtual copies its current row to the fields, and LerDetalhes builds a TReciboDocumento
 * back from them for TCadastroRecibos to store. The base class drives the steps: IniciarInsercao
 * or IniciarEdicao, then GravarRegistro and RegistroGravado, or EdicaoCancelada. The grid has its
 * own sort order, so a grid line must be translated to a row of FDocumentos before the set is
 * moved.
 */
#include "F_Carga.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "SincronizaGrade.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString fcar_CAPTION = QStringLiteral("Recibo de Doumentos");
// The date that the two date fields treat as empty. IniciarInsercao does not use it: it empties
// them with a null QDate through MostrarDataNoCampo.
const QDate fcar_DATA_VAZIA(1900, 1, 1);

QPushButton *fcar_Botao(QWidget *dono, const QString &texto, const QString &nome)
{
    auto *botao = new QPushButton(texto, dono);
    botao->setObjectName(nome);
    return botao;
}

QLineEdit *fcar_Editor(QWidget *dono, const QString &nome, int tamanho)
{
    auto *editor = new QLineEdit(dono);
    editor->setObjectName(nome);
    editor->setMaxLength(tamanho);
    return editor;
}

// A date that may be empty (shown blank at the lowest date): Delete empties
// it, and its calendar opens on the current month while it is empty.
QDateEdit *fcar_Data(QWidget *dono, const QString &nome)
{
    auto *campo = new QDateEdit(dono);
    campo->setObjectName(nome);
    campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    campo->setCalendarPopup(true);
    PrepararCampoDataVazia(campo, QDateTime(fcar_DATA_VAZIA, QTime(0, 0)));
    campo->setMaximumWidth(130);
    return campo;
}

// Selects the item whose data is the value; a value not offered (an
// inactive kind, a removed user) is kept under an empty text, so that
// saving the row does not lose it.
void fcar_Selecionar(QComboBox *combo, const QVariant &valor)
{
    int indice = combo->findData(valor);
    // findData gives -1 when nothing matches. If user 37 is missing from a combo of 5 items, a
    // blank item with data 37 is added at index 5 and selected; LerDetalhes then reads 37 back,
    // and a later lookup of 37 finds that same item.
    if (indice < 0) {
        combo->addItem(QString(), valor);
        indice = combo->count() - 1;
    }
    combo->setCurrentIndex(indice);
}

} // namespace

TF_Carga::TF_Carga(QWidget *pai)
    : TfrmCicloCadastro(fcar_CAPTION, pai)
{
    setObjectName(QStringLiteral("F_Carga"));
    setWindowTitle(fcar_CAPTION);
    FDocumentos = new TConjuntoDados(QStringLiteral("qryDocumentos"), this);
    // The order matters: the controls must exist before the lists fill the combos, and the combos
    // must be filled before Recarregar, whose MostrarAtual looks values up in them.
    CriarControles();
    CarregarListas();
    SincronizarGradeConjunto(grdDocumentos, FDocumentos);
    connect(FDocumentos, &TConjuntoDados::RegistroMudou, this, [this] {
        // Moving to another row refills the fields just while browsing; during an insertion or
        // edit it would overwrite what the user has typed.
        if (Ciclo().Navegando())
            MostrarAtual();
    });
    Recarregar();
    // The grid shows the list by the person holding each document.
    grdDocumentos->DefinirColunasOrdenadas({{QStringLiteral("RESPONSAVEL"), false}});
    IrParaLinhaDaGrade(0);
    pgcPrincipal->setCurrentIndex(0);
    grdDocumentos->setFocus();
    resize(640, 420);
}

// Makes current the document shown on that line of the grid (the last one
// when the grid is shorter), whatever the grid is sorted by.
void TF_Carga::IrParaLinhaDaGrade(int linha)
{
    const int total = grdDocumentos->model()->rowCount();
    if (total == 0)
        return;
    const QModelIndex indice = grdDocumentos->model()->index(qBound(0, linha, total - 1), 0);
    // IndiceOrigem turns the sorted line into the row of FDocumentos: the first line on the screen
    // may be, say, row 7 of the set.
    FDocumentos->IrPara(grdDocumentos->IndiceOrigem(indice).row());
}

void TF_Carga::CriarControles()
{
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    grdDocumentos = new TGradeKolt(pgcPrincipal);
    grdDocumentos->setObjectName(QStringLiteral("grdDocumentos"));
    grdDocumentos->setModel(FDocumentos);
    pgcPrincipal->addTab(grdDocumentos, QStringLiteral("Docu&mentos"));
    pgcPrincipal->addTab(CriarDetalhes(), QStringLiteral("De&talhes"));

    btnNovo = fcar_Botao(this, QStringLiteral("&Novo"), QStringLiteral("btnNovo"));
    btnEditar = fcar_Botao(this, QStringLiteral("E&ditar"), QStringLiteral("btnEditar"));
    btnExcluir = fcar_Botao(this, QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"));
    btnFechar = fcar_Botao(this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    btnSalvar = fcar_Botao(this, QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"));
    btnCancelar = fcar_Botao(this, QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"));
    ImgBotao(btnNovo, 35);
    ImgBotao(btnEditar, 20);
    ImgBotao(btnExcluir, 22);
    ImgBotao(btnFechar, 24);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);
    // The buttons are told apart by their position in this call: new, edit, delete, save, cancel,
    // close.
    LigarBotoesPadrao(btnNovo, btnEditar, btnExcluir, btnSalvar, btnCancelar, btnFechar);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *botao : {btnNovo, btnEditar, btnExcluir, btnSalvar, btnCancelar, btnFechar})
        botoes->addWidget(botao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPrincipal);
    layout->addLayout(botoes);
}

QWidget *TF_Carga::CriarDetalhes()
{
    auto *pagina = new QWidget(pgcPrincipal);
    cbxTipoCarga = new QComboBox(pagina);
    cbxTipoCarga->setObjectName(QStringLiteral("cbxTipoCarga"));
    edtDocumento = fcar_Editor(pagina, QStringLiteral("edtDocumento"), 20);
    edtComplemento = fcar_Editor(pagina, QStringLiteral("edtComplemento"), 50);
    edtResponsavel = fcar_Editor(pagina, QStringLiteral("edtResponsavel"), 50);
    edtSaida = fcar_Data(pagina, QStringLiteral("edtSaida"));
    edtRetorno = fcar_Data(pagina, QStringLiteral("edtRetorno"));
    cbxUsuarioSaida = new QComboBox(pagina);
    cbxUsuarioSaida->setObjectName(QStringLiteral("cbxUsuarioSaida"));
    cbxUsuarioRetorno = new QComboBox(pagina);
    cbxUsuarioRetorno->setObjectName(QStringLiteral("cbxUsuarioRetorno"));

    auto *formulario = new QFormLayout(pagina);
    formulario->addRow(QStringLiteral("Tipo da Carga:"), cbxTipoCarga);
    formulario->addRow(QStringLiteral("Documento:"), edtDocumento);
    formulario->addRow(QStringLiteral("Complemento:"), edtComplemento);
    formulario->addRow(QStringLiteral("Atual Reponsável pelo Documento:"), edtResponsavel);
    formulario->addRow(QStringLiteral("Entrega:"), edtSaida);
    formulario->addRow(QStringLiteral("Registrou a Entrega:"), cbxUsuarioSaida);
    formulario->addRow(QStringLiteral("Devolução:"), edtRetorno);
    formulario->addRow(QStringLiteral("Registrou a Devolução:"), cbxUsuarioRetorno);
    LigarCamposEdicao({cbxTipoCarga, edtDocumento, edtComplemento, edtResponsavel, edtSaida, edtRetorno,
                       cbxUsuarioSaida, cbxUsuarioRetorno},
                      false);
    return pagina;
}

void TF_Carga::CarregarListas()
{
    ExecutarAcao(nullptr, [&] {
        cbxTipoCarga->clear();
        // The blank choice comes first in this combo, as in the two user combos, because
        // IniciarInsercao selects index 0 to mean nothing chosen. Its data is an empty string here
        // and 0 for the users, the types LerDetalhes reads back.
        cbxTipoCarga->addItem(QString(), QString());
        for (const auto &tipo : TCadastroRecibos::TiposCarga())
            cbxTipoCarga->addItem(tipo.second, tipo.first);
        const auto usuarios = TCadastroRecibos::Usuarios();
        for (QComboBox *combo : {cbxUsuarioSaida, cbxUsuarioRetorno}) {
            combo->clear();
            combo->addItem(QString(), 0);
            for (const auto &usuario : usuarios)
                combo->addItem(usuario.second, usuario.first);
        }
    }, fcar_CAPTION);
}

void TF_Carga::Recarregar(int chave)
{
    // Reads the list again and, given a key, goes back to that entry. Key 0 means no entry in
    // particular, so the set stays where the load leaves it.
    ExecutarAcao(nullptr, [&] {
        TCadastroRecibos::CarregarLista(*FDocumentos);
        if (chave != 0)
            FDocumentos->Localizar(QStringLiteral("CHAVE"), chave);
    }, fcar_CAPTION);
    // Called directly, whatever the cycle's state, because the handler of RegistroMudou does
    // nothing outside browsing.
    MostrarAtual();
    // The right to manage and the empty list are both given to the cycle before AtualizarBotoes,
    // so that the buttons are updated from the new values.
    Ciclo().DefinirGerencia(ConfAcessos1().ConferirChave(QStringLiteral("UVE_GERI_RECIBO")));
    Ciclo().DefinirListaVazia(FDocumentos->Quantidade() == 0);
    AtualizarBotoes();
}

void TF_Carga::MostrarAtual()
{
    const TReciboDocumento r = TCadastroRecibos::ReciboAtual(*FDocumentos);
    fcar_Selecionar(cbxTipoCarga, r.TipoCarga);
    edtDocumento->setText(r.Documento);
    edtComplemento->setText(r.Complemento);
    edtResponsavel->setText(r.Responsavel);
    MostrarDataNoCampo(edtSaida, r.Saida);
    MostrarDataNoCampo(edtRetorno, r.Retorno);
    fcar_Selecionar(cbxUsuarioSaida, r.UsuarioRegSaida);
    fcar_Selecionar(cbxUsuarioRetorno, r.UsuarioRegRetorno);
}

TReciboDocumento TF_Carga::LerDetalhes() const
{
    TReciboDocumento r;
    // A new entry has key 0. While inserting, the set still stands on the row that was current
    // before, and taking its CHAVE would make the new entry pass for that one.
    r.Chave = Ciclo().Inserindo() ? 0 : FDocumentos->Valor(QStringLiteral("CHAVE")).toInt();
    r.TipoCarga = cbxTipoCarga->currentData().toString();
    r.Documento = edtDocumento->text();
    r.Complemento = edtComplemento->text();
    r.Responsavel = edtResponsavel->text();
    r.Saida = DataDoCampo(edtSaida);
    r.Retorno = DataDoCampo(edtRetorno);
    r.UsuarioRegSaida = cbxUsuarioSaida->currentData().toInt();
    r.UsuarioRegRetorno = cbxUsuarioRetorno->currentData().toInt();
    return r;
}

void TF_Carga::EstadoMudou()
{
    // The page cannot change while a row is inserted or edited.
    pgcPrincipal->setTabEnabled(0, Ciclo().Navegando());
}

void TF_Carga::IniciarInsercao()
{
    for (QLineEdit *editor : {edtDocumento, edtComplemento, edtResponsavel})
        editor->clear();
    // Index 0 is the blank item that CarregarListas puts first in these three combos.
    for (QComboBox *combo : {cbxTipoCarga, cbxUsuarioSaida, cbxUsuarioRetorno})
        combo->setCurrentIndex(0);
    MostrarDataNoCampo(edtSaida, QDate());
    MostrarDataNoCampo(edtRetorno, QDate());
    ComecarEdicao();
}

void TF_Carga::IniciarEdicao()
{
    ComecarEdicao();
}

void TF_Carga::ComecarEdicao()
{
    // Shared by insertion and edit: the buttons are updated, the details tab is shown and typing
    // starts at the document's kind.
    AtualizarBotoes();
    pgcPrincipal->setCurrentIndex(1);
    cbxTipoCarga->setFocus();
}

void TF_Carga::TerminarEdicao()
{
    // EstadoMudou disables this tab outside browsing, and a disabled tab disables its page too, so
    // it is enabled before the grid inside it is asked to take the focus.
    pgcPrincipal->setTabEnabled(0, true);
    pgcPrincipal->setCurrentIndex(0);
    grdDocumentos->setFocus();
}

void TF_Carga::GravarRegistro(TOperacao)
{
    // Runs before the fields are read, so a date the user does not confirm stops the save by an
    // exception with nothing written.
    if (!ConfirmarDatasDigitadas(this))
        throw EAbortado(QStringLiteral("Data digitada não confirmada."));
    TReciboDocumento recibo = LerDetalhes();
    TCadastroRecibos::Gravar(recibo);
    // The key is taken after Gravar, not before, since an insertion goes in with 0.
    // RegistroGravado uses it to find the entry in the reloaded list.
    FGravado = recibo.Chave;
}

void TF_Carga::RegistroGravado()
{
    TerminarEdicao();
    Recarregar(FGravado);
}

void TF_Carga::EdicaoCancelada()
{
    // Neither an insertion nor an edit moves the data set here, so its current row still holds the
    // stored values, and showing them again discards what was typed.
    TerminarEdicao();
    MostrarAtual();
}

bool TF_Carga::ConfirmarExclusao()
{
    const int resposta = Dialogos().MessageTimer(
        QStringLiteral("Confirma a Exclusão do Registro Referente ao Documento ")
            + TCadastroRecibos::ReciboAtual(*FDocumentos).Documento,
        QStringLiteral("Confirmação"), IDialogos::TTipoMensagem::Personalizado, IDialogos::btnSim | IDialogos::btnNao,
        0);
    // Any answer other than mrSim counts as a refusal, which is told to the user before the
    // deletion is dropped.
    if (resposta == IDialogos::mrSim)
        return true;
    Dialogos().Mensagem(QStringLiteral("Recibo de Documentos"), QStringLiteral("O Registro Não Será Excluido"),
                        IDialogos::TIcone::Informacao);
    return false;
}

void TF_Carga::ExcluirRegistro()
{
    const int linha = grdDocumentos->currentIndex().row();
    TCadastroRecibos::Excluir(TCadastroRecibos::ReciboAtual(*FDocumentos));
    // The list is reloaded in place: the same line of the grid.
    Recarregar();
    IrParaLinhaDaGrade(linha);
    pgcPrincipal->setCurrentIndex(0);
    grdDocumentos->setFocus();
}

#include "moc_F_Carga.cpp"
