/*
 * Asks for a name, a kind of person and a document, and closes accepted only when
 * FRegras.Verificar returns no message. The constructor loads FRegras before building anything,
 * because the labels, the kinds and the two masks come from it. Turning a kind on swaps the
 * document's label and mask, and Documento later reads the text back through that same mask. The
 * caller takes the entries from Dados once the dialog has been accepted.
 */
#include "F_Pre_Cadastro.h"

#include "DialogosEntrada.h"
#include "Dialogos.h"
#include "ImagensPadrao.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TF_Pre_Cadastro::TF_Pre_Cadastro(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("F_Pre_Cadastro"));
    setWindowTitle(QStringLiteral("Incluir Pessoa"));
    FRegras.Carregar();

    auto *disposicao = new QVBoxLayout(this);
    lblNome = new QLabel(FRegras.RotuloNome.isEmpty() ? QStringLiteral("Nome") : FRegras.RotuloNome, this);
    Ed_Nome = new QLineEdit(this);
    Ed_Nome->setObjectName(QStringLiteral("Ed_Nome"));
    Ed_Nome->setMinimumWidth(360);
    lblNome->setBuddy(Ed_Nome);
    disposicao->addWidget(lblNome);
    disposicao->addWidget(Ed_Nome);

    RadioGroup1 = new QGroupBox(FRegras.RotuloTipo.isEmpty() ? QStringLiteral("Tipo de Pessoa") : FRegras.RotuloTipo,
                                this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *itens = new QHBoxLayout(RadioGroup1);
    FTipos = new QButtonGroup(this);
    // The id given to a button is the size of FItens before the append: the first kind gets 0, the
    // second 1. FItens and Lista_Chaves must grow together with it, since the checked id is used
    // as an index into both.
    for (const TTipoPreCadastro &tipo : std::as_const(FRegras.Tipos)) {
        auto *item = new QRadioButton(tipo.Descricao, RadioGroup1);
        FTipos->addButton(item, int(FItens.size()));
        FItens.append(item);
        Lista_Chaves.append(tipo.Chave);
        itens->addWidget(item);
    }
    itens->addStretch(1);
    disposicao->addWidget(RadioGroup1);

    lblDocumento = new QLabel(this);
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    lblDocumento->setBuddy(MaskEdit1);
    disposicao->addWidget(lblDocumento);
    disposicao->addWidget(MaskEdit1);

    auto *botoes = new QHBoxLayout();
    botoes->addStretch(1);
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    ImgBotao(BitBtn2, 42);
    ImgBotao(BitBtn1, 10);
    botoes->addWidget(BitBtn2);
    botoes->addWidget(BitBtn1);
    disposicao->addLayout(botoes);

    // The group signals the button going off as well as the one going on; reacting to the second
    // alone applies the mask once for each change.
    connect(FTipos, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado)
            TipoEscolhido();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &TF_Pre_Cadastro::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // Gives the field a CPF mask even when there are no kinds, as SetItemIndex(0) then does
    // nothing. With kinds, selecting the first one fires the signal connected above, so that
    // connection has to exist already.
    AplicarMascara(FRegras.RotuloCPF, FRegras.MascaraCPF);
    SetItemIndex(0);
}

void TF_Pre_Cadastro::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    Ed_Nome->setFocus();
}

int TF_Pre_Cadastro::ItemIndex() const
{
    return FTipos->checkedId();
}

// An index outside the list is ignored, so -1 keeps the current choice instead of clearing it.
void TF_Pre_Cadastro::SetItemIndex(int indice)
{
    if (indice >= 0 && indice < FItens.size())
        FItens.at(indice)->setChecked(true);
}

// The natural person types a CPF; every other kind a CNPJ.
void TF_Pre_Cadastro::TipoEscolhido()
{
    const int indice = ItemIndex();
    const QString chave = indice >= 0 && indice < Lista_Chaves.size() ? Lista_Chaves.at(indice) : QString();
    if (TPreCadastroPessoa::ChaveFisica(chave))
        AplicarMascara(FRegras.RotuloCPF.isEmpty() ? QStringLiteral("CPF") : FRegras.RotuloCPF, FRegras.MascaraCPF);
    else
        AplicarMascara(FRegras.RotuloCNPJ.isEmpty() ? QStringLiteral("CNPJ") : FRegras.RotuloCNPJ, FRegras.MascaraCNPJ);
}

void TF_Pre_Cadastro::AplicarMascara(const QString &rotulo, const QString &mascara)
{
    lblDocumento->setText(rotulo.isEmpty() ? QStringLiteral("CPF") : rotulo);
    FMascara = mascara;
    MaskEdit1->setInputMask(ConverterMascara(mascara).MascaraQt);
}

// With a mask the shown text is read, because text() drops the mask's blanks and would shift the
// characters TextoDaMascara lines up with it.
QString TF_Pre_Cadastro::Documento() const
{
    if (FMascara.isEmpty())
        return MaskEdit1->text().trimmed();
    return TextoDaMascara(ConverterMascara(FMascara), MaskEdit1->displayText()).trimmed();
}

TDadosPreCadastro TF_Pre_Cadastro::Dados() const
{
    const int indice = ItemIndex();
    const QString chave = indice >= 0 && indice < Lista_Chaves.size() ? Lista_Chaves.at(indice) : QString();
    return {Ed_Nome->text().trimmed(), Documento(), !TPreCadastroPessoa::ChaveFisica(chave)};
}

// A refusal leaves the dialog open with its entries kept and puts the cursor in the field foco
// names.
void TF_Pre_Cadastro::BitBtn2Click()
{
    const int indice = ItemIndex();
    const QString chave = indice >= 0 && indice < Lista_Chaves.size() ? Lista_Chaves.at(indice) : QString();
    TPreCadastroPessoa::TFoco foco = TPreCadastroPessoa::TFoco::Nenhum;
    const QString mensagem = FRegras.Verificar(Ed_Nome->text(), Documento(), chave, foco);
    if (mensagem.isEmpty()) {
        accept();
        return;
    }
    Dialogos().Mensagem(QStringLiteral("Atenção!!!"), mensagem, IDialogos::TIcone::Aviso);
    if (foco == TPreCadastroPessoa::TFoco::Nome)
        Ed_Nome->setFocus();
    else if (foco == TPreCadastroPessoa::TFoco::Documento)
        MaskEdit1->setFocus();
}
