/*
 * Asks for the kind of taxpayer and its document, checks them and hands both back in one record.
 * selTpContribuinte prepares the dialog, runs it and builds the result. rgpTpContribuinteClick
 * turns the marked radio button into vTpContribuinte, the label and the input mask, and Documento
 * depends on that number to know how to strip the text. btnConfirmarClick accepts only after the
 * check raises no message, so any refusal keeps the window open with what was typed.
 */
#include "frmTpPessoaContribuinte.h"

#include "AcaoJanela.h"
#include "CheckDoc.h"
#include "ContribuintePEspecial.h"
#include "Dialogos.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "TipoContribuinte.h"
#include "frmConsultaPessoaRFB.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

TfrmTpPessoaContribuinte::TfrmTpPessoaContribuinte(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmTpPessoaContribuinte"));
    setWindowTitle(QStringLiteral("Escolha o Tipo do Contribuinte"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint);

    rgpTpContribuinte = new QGroupBox(QStringLiteral("Tipo do Contribuinte"), this);
    auto *grupo = new QButtonGroup(this);
    auto *itens = new QVBoxLayout(rgpTpContribuinte);
    rbJuridica = new QRadioButton(QStringLiteral("Pessoa Jurídica"), rgpTpContribuinte);
    rbFisica = new QRadioButton(QStringLiteral("Pessoa Física"), rgpTpContribuinte);
    // These ids are positions from 0, while vTpContribuinte counts from 1: item 0 becomes kind 1,
    // item 1 kind 2 and item 2 kind 3.
    grupo->addButton(rbJuridica, 0);
    grupo->addButton(rbFisica, 1);
    itens->addWidget(rbJuridica);
    itens->addWidget(rbFisica);
    // rbEspecial stays null when the special kind is not offered, so each use of it has to test
    // the pointer first.
    if (OfereceTipoEspecial()) {
        rbEspecial = new QRadioButton(QStringLiteral("Identificação Especial (Sem CNPJ/CPF)"), rgpTpContribuinte);
        grupo->addButton(rbEspecial, 2);
        itens->addWidget(rbEspecial);
    }

    lblDocumento = new QLabel(this);
    edtDocumento = new QLineEdit(this);
    edtDocumento->setObjectName(QStringLiteral("edtDocumento"));
    lblDocumento->setBuddy(edtDocumento);
    // The label and the edit stay hidden until a kind is chosen, because the mask depends on the
    // kind.
    lblDocumento->setVisible(false);
    edtDocumento->setVisible(false);
    btnRFB = new QPushButton(QStringLiteral("Consultar na Receita Federal"), this);
    btnRFB->setObjectName(QStringLiteral("btnRFB"));
    btnRFB->setIcon(IconePadrao(37));
    btnRFB->setVisible(false);
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnConfirmar->setIcon(IconePadrao(11));
    btnConfirmar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setIcon(IconePadrao(10));

    auto *documento = new QHBoxLayout;
    documento->addWidget(edtDocumento, 1);
    documento->addWidget(btnRFB);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rgpTpContribuinte);
    layout->addWidget(lblDocumento);
    layout->addLayout(documento);
    layout->addStretch(1);
    layout->addLayout(botoes);

    // idClicked comes from a click and not from setChecked, which is why selTpContribuinte calls
    // rgpTpContribuinteClick itself after marking an item.
    connect(grupo, &QButtonGroup::idClicked, this, [this] { rgpTpContribuinteClick(); });
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmTpPessoaContribuinte::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmTpPessoaContribuinte::btnCancelarClick);
    connect(btnRFB, &QPushButton::clicked, this, &TfrmTpPessoaContribuinte::btnRFBClick);
    resize(380, 240);
}

TSelTPContribuinte TfrmTpPessoaContribuinte::selTpContribuinte(int id_Tp_Entidade, bool ASomenteFisica,
                                                               int AIDPessoaMigracao, int AAcao, int ATipoDoc,
                                                               const QString &ADocNovo, QWidget *pai)
{
    TfrmTpPessoaContribuinte janela(pai);
    if (janela.rbEspecial)
        janela.rbEspecial->setEnabled(id_Tp_Entidade != 3 || AAcao == 1);
    janela.vTpContribuinte = -1;
    janela.vIdPessoaMigracao = AIDPessoaMigracao;
    janela.vAcao = AAcao;
    if (ASomenteFisica) {
        janela.rbFisica->setChecked(true);
        janela.rgpTpContribuinteClick();
        janela.rgpTpContribuinte->setEnabled(false);
    }
    // With no document brought in, the counter starts one step ahead. The first click then finds 1
    // and keeps the text, and the second finds 2 and clears it. A document brought in starts from
    // 0, so it outlives the call below and one further change of kind.
    if (ATipoDoc < 0) {
        ++janela.ClearDoc;
    } else if (QRadioButton *item = janela.Item(ATipoDoc)) {
        janela.TipoDoc = ATipoDoc;
        // The text goes in before the click step, because that step reads the edit and lays the
        // text out again under the mask of the kind.
        janela.edtDocumento->setText(ATipoDoc == 0 ? CaracteresCNPJ(ADocNovo) : Digitos(ADocNovo));
        item->setChecked(true);
        janela.rgpTpContribuinteClick();
    }
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela.move(tela->availableGeometry().center() - janela.rect().center());

    TSelTPContribuinte resultado;
    if (janela.exec() == QDialog::Accepted) {
        // The whole record is copied first, then the document and the kind are overwritten with
        // what the window holds at confirmation. In the other order the copy would undo them.
        resultado = janela.TpContribuinte;
        resultado.Documento = janela.Documento();
        resultado.TPEntidade = janela.vTpContribuinte;
    }
    return resultado;
}

QRadioButton *TfrmTpPessoaContribuinte::Item(int indice) const
{
    switch (indice) {
    case 0:
        return rbJuridica;
    case 1:
        return rbFisica;
    case 2:
        return rbEspecial;
    default:
        return nullptr;
    }
}

QString TfrmTpPessoaContribuinte::Documento() const
{
    // The text of a masked edit includes the mask's separators, so they are stripped here:
    // "111.222.333-44" gives "11122233344". Kind 3 has no mask and its text is returned unchanged.
    if (vTpContribuinte == 1)
        return CaracteresCNPJ(edtDocumento->text());
    if (vTpContribuinte == 2)
        return Digitos(edtDocumento->text());
    return edtDocumento->text();
}

void TfrmTpPessoaContribuinte::rgpTpContribuinteClick()
{
    btnRFB->setVisible(false);
    lblDocumento->setVisible(true);
    edtDocumento->setVisible(true);
    // What was already typed survives the change of mask unless cleared:
    // the digits, and for a CNPJ the capital letters its base may hold.
    const QString texto = ClearDoc > 1 ? QString() : edtDocumento->text();
    // The text has to be read before the branches below, since changing the mask or the maximum
    // length can alter what the edit holds.
    const QString digitos = Digitos(texto);
    if (rbJuridica->isChecked()) {
        lblDocumento->setText(QStringLiteral("CNPJ"));
        // Lifts the limit of 9 that the special kind may have left on the edit.
        edtDocumento->setMaxLength(32767);
        edtDocumento->setInputMask(MascaraEdicaoCNPJ);
        edtDocumento->setText(CaracteresCNPJ(texto));
        vTpContribuinte = 1;
        btnRFB->setVisible(true);
    } else if (rbFisica->isChecked()) {
        lblDocumento->setText(QStringLiteral("CPF"));
        edtDocumento->setMaxLength(32767);
        edtDocumento->setInputMask(QStringLiteral("999.999.999-99; "));
        edtDocumento->setText(digitos);
        vTpContribuinte = 2;
    } else if (rbEspecial && rbEspecial->isChecked()) {
        lblDocumento->setText(QStringLiteral("Código Especial"));
        // The mask is removed before the limit is set, because an input mask defines the maximum
        // length while it is in place.
        edtDocumento->setInputMask(QString());
        edtDocumento->setMaxLength(9);
        // The special kind starts from a newly generated code, whatever the edit held before.
        edtDocumento->setText(TContribuintePEspecial::gerarCdEspecial());
        vTpContribuinte = 3;
    }
    ++ClearDoc;
}

void TfrmTpPessoaContribuinte::btnConfirmarClick()
{
    ExecutarAcao(this, [this] {
        const TVerificacaoTipo verificacao =
            VerificarTipoContribuinte(vTpContribuinte, vAcao, vIdPessoaMigracao, Documento());
        idPessoa = verificacao.IdPessoa;
        QString mensagem = verificacao.Mensagem;
        // An id of 0 or more with no message means that the person exists and may be included.
        // Answering no returns without accepting, so the window stays open; an id below 0 with no
        // message skips the question and goes straight to accept.
        if (idPessoa >= 0 && mensagem.isEmpty()) {
            if (!Dialogos().Pergunta(QStringLiteral("Confirmação"),
                                     QStringLiteral("Pessoa já está cadastrada, deseja incluir no cadastro de "
                                                    "contribuinte?")))
                return;
            IncluirContribuinteExistente(idPessoa);
        }
        if (!mensagem.isEmpty()) {
            Dialogos().Mensagem(QStringLiteral("Atenção!"), mensagem, IDialogos::TIcone::Aviso);
            edtDocumento->setFocus();
            return;
        }
        accept();
    });
}

void TfrmTpPessoaContribuinte::btnCancelarClick()
{
    vTpContribuinte = -1;
    reject();
}

void TfrmTpPessoaContribuinte::btnRFBClick()
{
    // The second test covers a masked edit that holds only separators: its text is not empty, but
    // the stripped document is.
    if (edtDocumento->text().trimmed().isEmpty() || Documento().isEmpty())
        return;
    TfrmConsultaPessoaRFB::ConsultarCNPJ(edtDocumento->text(), TpContribuinte, this);
}
