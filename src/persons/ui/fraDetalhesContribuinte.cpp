/*
 * Builds and serves the panel with a taxpayer's details: one group common to every person and one
 * each for individuals, companies and special identifications. All the groups are created once,
 * and changeFieldsTpPessoa shows the one that fits the kind. Data enters the boxes either from a
 * row of column values (setDetalhes) or from a TContribuinte object
 * (setDetalhesPessoaToContribuinte), and goes back to such an object through
 * setValuesContribuinte. Nothing is saved here; the boxes themselves hold the state between
 * loading and reading back.
 */
#include "fraDetalhesContribuinte.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "CheckDoc.h"
#include "ContribuintePEspecial.h"
#include "ContribuintePFisica.h"
#include "ContribuintePJuridica.h"
#include "DireitosContribuinte.h"
#include "FuncoesTexto.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QValidator>
#include <QVBoxLayout>

namespace {

QLineEdit *fradet_Edit(QWidget *pai, const char *nome, int tamanho)
{
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setMaxLength(tamanho);
    return edit;
}

// Prepared by PrepararCampoDataVazia so that the field can stand for no date; it is written with
// MostrarDataNoCampo and read with DataDoCampo, as an ordinary date edit has no empty state.
QDateTimeEdit *fradet_Data(QWidget *pai, const char *nome)
{
    auto *data = new QDateTimeEdit(pai);
    data->setObjectName(QString::fromLatin1(nome));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PrepararCampoDataVazia(data);
    return data;
}

// A column that is absent or null in the row gives an empty text, so callers need no check of
// their own.
QString fradet_Texto(const QVariantMap &linha, const char *campo)
{
    return linha.value(QString::fromLatin1(campo)).toString().trimmed();
}

// An absent or null column gives an invalid QDate, which is what Limpar also passes to show a date
// field as empty.
QDate fradet_Data(const QVariantMap &linha, const char *campo)
{
    const QVariant valor = linha.value(QString::fromLatin1(campo));
    return valor.isNull() ? QDate() : valor.toDateTime().date();
}

// Strips the mask of a CPF: "111.222.333-44" gives "11122233344", and an empty masked box, whose
// text is just "..-", gives an empty text.
QString fradet_Digitos(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto) {
        if (c.isDigit())
            digitos += c;
    }
    return digitos;
}

// A phone number holds digits and the usual punctuation: anything else
// typed or pasted is dropped as it comes (a number stored earlier with a
// letter in it still takes the clerk's corrections).
class fradet_ValidadorTelefone : public QValidator
{
public:
    using QValidator::QValidator;

    // Cleans the text instead of refusing it, which is why the answer is always Acceptable. The
    // cursor moves back by one for each character dropped before it: "12a34" with the cursor at 3
    // becomes "1234" with the cursor at 2. A character dropped after the cursor does not move it.
    State validate(QString &texto, int &posicao) const override
    {
        QString limpo;
        int novaPosicao = posicao;
        for (int i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            if (c.isDigit() || QStringLiteral(" ()+./-").contains(c))
                limpo += c;
            else if (i < posicao)
                --novaPosicao;
        }
        texto = limpo;
        posicao = novaPosicao;
        return Acceptable;
    }
};

// The name-like texts are stored without repeated, leading or trailing
// blanks (a leading blank would put the name apart in every ordered list),
// and the box shows what is stored.
QString fradet_Limpo(QLineEdit *edit)
{
    edit->setText(DelEspacoExcedente(edit->text()).trimmed());
    return edit->text();
}

} // namespace

TfraDetalhesContribuinte::TfraDetalhesContribuinte(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("tsDetalhes"));
    lblCabecalho = new QLabel(this);
    lblCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    // These four must come first: they create the groups that the layout takes and the boxes that
    // receive the validators below.
    CriarPessoa();
    CriarFisica();
    CriarJuridica();
    CriarEspecial();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblCabecalho);
    layout->addWidget(pnlPessoa);
    layout->addWidget(pnlFisica);
    layout->addWidget(pnlJuridica);
    layout->addWidget(pnlEspecial);
    layout->addStretch(1);
    // The code takes digits only; the documents are shown with their mask
    // and read as digits.
    edtCodContribuinte->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // A phone number is digits with the usual punctuation: a letter is
    // refused as it is typed or pasted.
    auto *telefone = new fradet_ValidadorTelefone(this);
    // One validator can serve the four boxes because it keeps no state between calls.
    for (QLineEdit *edit : {edtFone1, edtFone2, edtFax, edtCelular})
        edit->setValidator(telefone);
}

void TfraDetalhesContribuinte::CriarPessoa()
{
    pnlPessoa = new QGroupBox(this);
    auto *form = new QFormLayout(pnlPessoa);
    edtNomeRazao = fradet_Edit(pnlPessoa, "edtNomeRazao", 100);
    btnNomeRFB = new QPushButton(QStringLiteral("RFB"), pnlPessoa);
    btnNomeRFB->setObjectName(QStringLiteral("btnNomeRFB"));
    auto *nome = new QHBoxLayout;
    nome->addWidget(edtNomeRazao, 1);
    nome->addWidget(btnNomeRFB);
    form->addRow(QStringLiteral("Nome / Razão Social"), nome);
    edtFone1 = fradet_Edit(pnlPessoa, "edtFone1", 22);
    edtFone2 = fradet_Edit(pnlPessoa, "edtFone2", 22);
    edtFax = fradet_Edit(pnlPessoa, "edtFax", 22);
    edtCelular = fradet_Edit(pnlPessoa, "edtCelular", 22);
    auto *fones = new QHBoxLayout;
    for (auto [rotulo, edit] : {std::pair{"Telefone 1", edtFone1}, std::pair{"Telefone 2", edtFone2},
                                std::pair{"Fax", edtFax}, std::pair{"Celular", edtCelular}}) {
        fones->addWidget(new QLabel(QString::fromLatin1(rotulo), pnlPessoa));
        fones->addWidget(edit);
    }
    form->addRow(fones);
    edtEmail = fradet_Edit(pnlPessoa, "edtEmail", 100);
    edtEmailAlternativo = fradet_Edit(pnlPessoa, "edtEmailAlternativo", 100);
    // Addresses are lower-cased as they are typed. setText does not emit textEdited, so the
    // handler does not call itself again, and an address loaded from the database keeps its
    // letters until the user edits it.
    for (QLineEdit *edit : {edtEmail, edtEmailAlternativo})
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
            if (texto != texto.toLower())
                edit->setText(texto.toLower());
        });
    form->addRow(QStringLiteral("E-mail"), edtEmail);
    form->addRow(QStringLiteral("E-mail Alternativo"), edtEmailAlternativo);
    edtSite = fradet_Edit(pnlPessoa, "edtSite", 100);
    form->addRow(QStringLiteral("Site"), edtSite);
    edtCodContribuinte = fradet_Edit(pnlPessoa, "edtCodContribuinte", 20);
    // Not typed by hand, yet setValuesContribuinte reads the code from this box, so whatever
    // generates a code has to put it here.
    edtCodContribuinte->setReadOnly(true);
    btnNovoCodigo = new QPushButton(QStringLiteral("Gera um novo Cód. Contribuinte"), pnlPessoa);
    btnNovoCodigo->setObjectName(QStringLiteral("btnNovoCodigo"));
    // These three labels show states that the user cannot change on this panel, and their texts
    // are not read back by setValuesContribuinte.
    lblAtivo = new QLabel(pnlPessoa);
    lblCredor = new QLabel(pnlPessoa);
    lblPrestador = new QLabel(pnlPessoa);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtCodContribuinte);
    codigo->addWidget(btnNovoCodigo);
    codigo->addWidget(new QLabel(QStringLiteral("Ativo"), pnlPessoa));
    codigo->addWidget(lblAtivo);
    lblCredorTitulo = new QLabel(QStringLiteral("Credor"), pnlPessoa);
    codigo->addWidget(lblCredorTitulo);
    codigo->addWidget(lblCredor);
    codigo->addWidget(new QLabel(QStringLiteral("Prestador de Serviços"), pnlPessoa));
    codigo->addWidget(lblPrestador);
    form->addRow(QStringLiteral("Cód. Contribuinte"), codigo);
    // Both labels are created without text, because the wording depends on the kind of person;
    // changeFieldsTpPessoa fills them in.
    lblDataBaixa = new QLabel(pnlPessoa);
    edtDataBaixa = fradet_Data(pnlPessoa, "edtDataBaixa");
    lblNumRegistroBaixa = new QLabel(pnlPessoa);
    edtNumRegistroBaixa = fradet_Edit(pnlPessoa, "edtNumRegistroBaixa", 20);
    form->addRow(lblDataBaixa, edtDataBaixa);
    form->addRow(lblNumRegistroBaixa, edtNumRegistroBaixa);
}

void TfraDetalhesContribuinte::CriarFisica()
{
    pnlFisica = new QGroupBox(QStringLiteral("Pessoa Física"), this);
    auto *form = new QFormLayout(pnlFisica);
    edtCPF = fradet_Edit(pnlFisica, "edtCPF", 14);
    // The mask adds the punctuation, so 14 is 11 digits plus 3 separators. A 0 in a Qt mask allows
    // a digit without requiring it, so the box may also be empty or incomplete. Readers must strip
    // the mask with fradet_Digitos.
    edtCPF->setInputMask(QStringLiteral("000.000.000-00"));
    edtCPF->setReadOnly(true);
    form->addRow(QStringLiteral("CPF"), edtCPF);
    edtRG = fradet_Edit(pnlFisica, "edtRG", 15);
    edtOrgaoExpeditor = fradet_Edit(pnlFisica, "edtOrgaoExpeditor", 10);
    edtDtExpedicao = fradet_Data(pnlFisica, "edtDtExpedicao");
    form->addRow(QStringLiteral("R.G."), edtRG);
    form->addRow(QStringLiteral("Org. Expeditor"), edtOrgaoExpeditor);
    form->addRow(QStringLiteral("Dt. Expedição"), edtDtExpedicao);
    cbEstadoCivil = new QComboBox(pnlFisica);
    // The lists are queried while the widget is being built, so the database behind AliasPadrao
    // has to be reachable by then.
    CarregarLista(cbEstadoCivil, QStringLiteral("SELECT ID_TP_ESTADO_CIVIL, DS_TP_ESTADO_CIVIL FROM ROJ_TP_ESTADO_CIVIL "
                                                "ORDER BY DS_TP_ESTADO_CIVIL"));
    cbSexo = new QComboBox(pnlFisica);
    CarregarLista(cbSexo, QStringLiteral("SELECT ID_TP_SEXO, DS_TP_SEXO FROM ROJ_TP_SEXO ORDER BY DS_TP_SEXO"));
    form->addRow(QStringLiteral("Estado Civil"), cbEstadoCivil);
    form->addRow(QStringLiteral("Sexo"), cbSexo);
    edtDtNascimento = fradet_Data(pnlFisica, "edtDtNascimento");
    form->addRow(QStringLiteral("Dt. Nascimento"), edtDtNascimento);
    edtPIS = fradet_Edit(pnlFisica, "edtPIS", 14);
    form->addRow(QStringLiteral("PIS/PASEP/NIT"), edtPIS);
    edtPai = fradet_Edit(pnlFisica, "edtPai", 60);
    edtMae = fradet_Edit(pnlFisica, "edtMae", 60);
    edtProfissao = fradet_Edit(pnlFisica, "edtProfissao", 60);
    edtApelido = fradet_Edit(pnlFisica, "edtApelido", 80);
    // Hidden and given no row in the form, but still needed: setDetalhes stores the value here and
    // setValuesContribuinte writes it back. Without the box a save would have no loaded value to
    // return.
    edtApelido->setVisible(false);
    edtConjuge = fradet_Edit(pnlFisica, "edtConjuge", 80);
    form->addRow(QStringLiteral("Nome do Pai"), edtPai);
    form->addRow(QStringLiteral("Nome da Mãe"), edtMae);
    form->addRow(QStringLiteral("Profissão"), edtProfissao);
    form->addRow(QStringLiteral("Nome do Conjuge"), edtConjuge);
    cbNaturalidade = new QComboBox(pnlFisica);
    // The state's abbreviation follows the name, as in "Recife - PE", to tell apart towns of the
    // same name. The record with ID 0 is left out, since the blank first item already stands for
    // no choice.
    CarregarLista(cbNaturalidade, QStringLiteral("SELECT M.ID_MUNICIPIO, M.DS_MUNICIPIO || ' - ' || E.UF "
                                                 "FROM ROJ_MUNICIPIO M LEFT JOIN ROJ_ESTADO E ON "
                                                 "(E.ID_ESTADO = M.ID_ESTADO) WHERE M.ID_MUNICIPIO <> 0 "
                                                 "ORDER BY M.DS_MUNICIPIO"));
    form->addRow(QStringLiteral("Naturalidade"), cbNaturalidade);
}

void TfraDetalhesContribuinte::CriarJuridica()
{
    pnlJuridica = new QGroupBox(QStringLiteral("Pessoa Jurídica"), this);
    auto *form = new QFormLayout(pnlJuridica);
    edtCNPJ = fradet_Edit(pnlJuridica, "edtCNPJ", 18);
    // The length of 18 covers 14 characters and 4 separators. The mask is removed with
    // CaracteresCNPJ when reading, not with fradet_Digitos, which would keep digits only.
    edtCNPJ->setInputMask(MascaraExibicaoCNPJ);
    edtCNPJ->setReadOnly(true);
    edtFantasia = fradet_Edit(pnlJuridica, "edtFantasia", 80);
    edtIE = fradet_Edit(pnlJuridica, "edtIE", 20);
    edtIM = fradet_Edit(pnlJuridica, "edtIM", 20);
    edtDtCriacaoCNPJ = fradet_Data(pnlJuridica, "edtDtCriacaoCNPJ");
    form->addRow(QStringLiteral("CNPJ"), edtCNPJ);
    form->addRow(QStringLiteral("Nome Fantasia"), edtFantasia);
    form->addRow(QStringLiteral("Inscrição Estadual"), edtIE);
    form->addRow(QStringLiteral("Inscrição Municipal"), edtIM);
    form->addRow(QStringLiteral("Data de Criação do CNPJ"), edtDtCriacaoCNPJ);
}

void TfraDetalhesContribuinte::CriarEspecial()
{
    pnlEspecial = new QGroupBox(QStringLiteral("Identificação Especial"), this);
    auto *form = new QFormLayout(pnlEspecial);
    edtCodEspecial = fradet_Edit(pnlEspecial, "edtCodEspecial", 20);
    edtCodEspecial->setReadOnly(true);
    form->addRow(QStringLiteral("Código Especial"), edtCodEspecial);
}

// The query must return the ID in column 0 and the text in column 1. The blank item added first,
// with -1 as its data, is relied on by SelecionarId and IdEscolhido, which both treat index 0 as
// no choice.
void TfraDetalhesContribuinte::CarregarLista(QComboBox *lista, const QString &sql)
{
    lista->addItem(QString(), -1);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    while (consulta.Proximo())
        lista->addItem(consulta.Valor(1).toString().trimmed(), consulta.Valor(0).toInt());
}

// A null ID selects the blank item, and so does one that is not in the list: findData then gives
// -1, which is turned into 0 so that the combo is not left without a current item. An ID of -1
// finds the blank item itself.
void TfraDetalhesContribuinte::SelecionarId(QComboBox *lista, const QVariant &id)
{
    const int indice = id.isNull() ? 0 : lista->findData(id.toInt());
    lista->setCurrentIndex(indice > 0 ? indice : 0);
}

// The counterpart of SelecionarId: the blank item, or no current item, gives -1, and other items
// give the ID stored with them.
int TfraDetalhesContribuinte::IdEscolhido(const QComboBox *lista)
{
    return lista->currentIndex() > 0 ? lista->currentData().toInt() : -1;
}

// The kinds are 1 for a company, 2 for an individual and 3 for a special identification; another
// number leaves just the common group visible. Hiding a group does not empty its boxes, so values
// loaded earlier stay in them until Limpar or a new load.
void TfraDetalhesContribuinte::changeFieldsTpPessoa(int tpEntidade)
{
    pnlPessoa->setVisible(true);
    pnlFisica->setVisible(tpEntidade == 2);
    pnlJuridica->setVisible(tpEntidade == 1);
    pnlEspecial->setVisible(tpEntidade == 3);
    lblDataBaixa->setText(RotuloDataBaixa(tpEntidade));
    lblNumRegistroBaixa->setText(RotuloNumeroBaixa(tpEntidade));
}

// Gathers the controls of the common, individual and company groups, leaving out the labels and
// the special group. The search is recursive, so the list also holds the inner widgets that Qt
// creates, such as the line edit inside a date field.
QList<QWidget *> TfraDetalhesContribuinte::ControlesPessoa() const
{
    QList<QWidget *> controles;
    for (QWidget *painel : {static_cast<QWidget *>(pnlPessoa), static_cast<QWidget *>(pnlFisica),
                            static_cast<QWidget *>(pnlJuridica)}) {
        for (QWidget *controle : painel->findChildren<QWidget *>()) {
            if (qobject_cast<QLabel *>(controle) == nullptr)
                controles << controle;
        }
    }
    return controles;
}

void TfraDetalhesContribuinte::Limpar()
{
    // This search also reaches the line edit inside each date field, so the dates have to be put
    // in their empty state afterwards, as done below.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->clear();
    // Index 0 is the blank item that CarregarLista adds, so the lists go back to no choice.
    for (QComboBox *lista : {cbEstadoCivil, cbSexo, cbNaturalidade})
        lista->setCurrentIndex(0);
    for (QDateTimeEdit *data : {edtDataBaixa, edtDtExpedicao, edtDtNascimento, edtDtCriacaoCNPJ})
        MostrarDataNoCampo(data, QDate());
    lblCabecalho->clear();
    // The starting texts of a new person. "Sim" agrees with setValuesContribuinte, which sets a
    // new taxpayer as active.
    lblAtivo->setText(QStringLiteral("Sim"));
    lblCredor->setText(QStringLiteral("Não"));
    lblPrestador->setText(QStringLiteral("Não"));
}

// Loads the boxes from a row whose keys are column names. The boxes of every kind are filled
// whatever the person is, since a column that does not apply is simply shown empty; which group is
// seen depends on changeFieldsTpPessoa. The texts for credor and prestador arrive ready to show.
void TfraDetalhesContribuinte::setDetalhes(const QVariantMap &detalhe, const QString &credor,
                                          const QString &prestador)
{
    Limpar();
    // The heading is set from the loaded row and is not tied to the name box, so it keeps the
    // loaded name while the user edits the other.
    lblCabecalho->setText(fradet_Texto(detalhe, "NOME_RAZAO"));
    edtNomeRazao->setText(fradet_Texto(detalhe, "NOME_RAZAO"));
    edtFone1->setText(fradet_Texto(detalhe, "FONE1"));
    edtFone2->setText(fradet_Texto(detalhe, "FONE2"));
    edtFax->setText(fradet_Texto(detalhe, "FAX"));
    edtCelular->setText(fradet_Texto(detalhe, "CELULAR"));
    edtEmail->setText(fradet_Texto(detalhe, "EMAIL"));
    edtEmailAlternativo->setText(fradet_Texto(detalhe, "EMAIL_ALTERNATIVO"));
    edtSite->setText(fradet_Texto(detalhe, "SITE"));
    edtCodContribuinte->setText(fradet_Texto(detalhe, "CD_CONTRIBUINTE"));
    // A missing or null ATIVO converts to 0 and is shown as "Não"; a number other than 0 is shown
    // as "Sim".
    lblAtivo->setText(detalhe.value(QStringLiteral("ATIVO")).toInt() == 0 ? QStringLiteral("Não")
                                                                        : QStringLiteral("Sim"));
    lblCredor->setText(credor);
    lblPrestador->setText(prestador);
    MostrarDataNoCampo(edtDataBaixa, fradet_Data(detalhe, "DT_BAIXA"));
    edtNumRegistroBaixa->setText(fradet_Texto(detalhe, "NR_REGISTRO_BAIXA"));
    edtCPF->setText(fradet_Texto(detalhe, "CPF"));
    edtRG->setText(fradet_Texto(detalhe, "RG_NUMERO"));
    edtOrgaoExpeditor->setText(fradet_Texto(detalhe, "RG_ORGAO_EXPEDITOR"));
    MostrarDataNoCampo(edtDtExpedicao, fradet_Data(detalhe, "RG_EXPEDICAO"));
    SelecionarId(cbEstadoCivil, detalhe.value(QStringLiteral("ID_TP_ESTADO_CIVIL")));
    SelecionarId(cbSexo, detalhe.value(QStringLiteral("ID_TP_SEXO")));
    MostrarDataNoCampo(edtDtNascimento, fradet_Data(detalhe, "DT_NASCIMENTO"));
    edtPIS->setText(fradet_Texto(detalhe, "PIS_PASEP_NIT"));
    edtPai->setText(fradet_Texto(detalhe, "PAI"));
    edtMae->setText(fradet_Texto(detalhe, "MAE"));
    edtProfissao->setText(fradet_Texto(detalhe, "PROFISSAO"));
    edtApelido->setText(fradet_Texto(detalhe, "APELIDO"));
    edtConjuge->setText(fradet_Texto(detalhe, "NOME_CONJUGE"));
    SelecionarId(cbNaturalidade, detalhe.value(QStringLiteral("NATURALIDADE")));
    edtCNPJ->setText(fradet_Texto(detalhe, "CNPJ"));
    edtFantasia->setText(fradet_Texto(detalhe, "FANTASIA"));
    edtIE->setText(fradet_Texto(detalhe, "IE"));
    edtIM->setText(fradet_Texto(detalhe, "IM"));
    MostrarDataNoCampo(edtDtCriacaoCNPJ, fradet_Data(detalhe, "DT_CRIACAO_CNPJ"));
    edtCodEspecial->setText(fradet_Texto(detalhe, "CD_ESPECIAL"));
}

// Copies from the object into the boxes, not the other way round. It does not call Limpar, so what
// it leaves untouched keeps its content: the heading, the status labels, CPF, CNPJ and its
// creation date, profession, nickname, spouse, birthplace and special code.
void TfraDetalhesContribuinte::setDetalhesPessoaToContribuinte(TContribuinte &contribuinte)
{
    TRojPessoa &p = contribuinte.Pessoa();
    edtNomeRazao->setText(p.NomeRazao());
    edtFone1->setText(p.Fone1());
    edtFone2->setText(p.Fone2());
    edtFax->setText(p.Fax());
    edtCelular->setText(p.Celular());
    edtEmail->setText(p.Email());
    edtEmailAlternativo->setText(p.EmailAlternativo());
    edtSite->setText(p.Site());
    MostrarDataNoCampo(edtDataBaixa, p.DTBaixa());
    edtNumRegistroBaixa->setText(p.NrRegistroBaixa());
    // -1 marks a taxpayer without a code and is shown as an empty box, which setValuesContribuinte
    // turns back into -1.
    edtCodContribuinte->setText(contribuinte.CodContribuinte() == -1 ? QString()
                                                                     : QString::number(contribuinte.CodContribuinte()));
    // The class of the object decides which boxes are filled, not the group on screen. An object
    // of another class gets just the common part above.
    if (auto *fisica = dynamic_cast<TContribuintePFisica *>(&contribuinte)) {
        const TRojPessoaFisica &f = fisica->Fisica();
        edtRG->setText(f.RGNumero());
        edtOrgaoExpeditor->setText(f.RGOrgaoExpeditor());
        MostrarDataNoCampo(edtDtExpedicao, f.RGExpedicao());
        SelecionarId(cbEstadoCivil, f.IDTPEstadoCivil());
        SelecionarId(cbSexo, f.IDTPSexo());
        MostrarDataNoCampo(edtDtNascimento, f.DTNascimento());
        edtPIS->setText(f.PisPasepNit().trimmed());
        edtPai->setText(f.Pai());
        edtMae->setText(f.Mae());
    } else if (auto *juridica = dynamic_cast<TContribuintePJuridica *>(&contribuinte)) {
        const TRojPessoaJuridica &j = juridica->Juridica();
        edtFantasia->setText(j.Fantasia());
        edtIE->setText(j.IE());
        edtIM->setText(j.IM());
    }
}

// Copies the boxes into the object without validating or saving. tpEntidade is stored as given,
// while the specific part is chosen by the object's class, so the caller must pass a kind that
// matches the object. Boxes passed through fradet_Limpo are rewritten on screen as well, so the
// user sees the text that goes into the object.
void TfraDetalhesContribuinte::setValuesContribuinte(TContribuinte &contribuinte, int tpEntidade, bool novo)
{
    // An existing taxpayer keeps its own status, as the label on the panel is for display and is
    // not read.
    if (novo)
        contribuinte.SetAtivo(1);
    // The conversion's flag separates a real number from text that is none: an empty box gives -1,
    // whereas toInt alone would give 0.
    bool numero = false;
    const int codigo = edtCodContribuinte->text().trimmed().toInt(&numero);
    contribuinte.SetCodContribuinte(numero ? codigo : -1);
    TRojPessoa &p = contribuinte.Pessoa();
    p.SetIDTPEntidade(tpEntidade);
    // Repeated and outer blanks go away here, so "  Maria   Silva " is stored as "Maria Silva".
    p.SetNomeRazao(fradet_Limpo(edtNomeRazao));
    p.SetFone1(edtFone1->text());
    p.SetFone2(edtFone2->text());
    p.SetFax(edtFax->text());
    p.SetCelular(edtCelular->text());
    p.SetEmail(edtEmail->text());
    p.SetEmailAlternativo(edtEmailAlternativo->text().trimmed());
    p.SetSite(edtSite->text());
    p.SetDTBaixa(DataDoCampo(edtDataBaixa));
    p.SetNrRegistroBaixa(edtNumRegistroBaixa->text().trimmed());
    if (auto *fisica = dynamic_cast<TContribuintePFisica *>(&contribuinte)) {
        TRojPessoaFisica &f = fisica->Fisica();
        // Stored as bare digits, the same form that Documento returns for an individual.
        f.SetCPF(fradet_Digitos(edtCPF->text()));
        f.SetRGNumero(edtRG->text().trimmed());
        f.SetRGOrgaoExpeditor(fradet_Limpo(edtOrgaoExpeditor));
        f.SetRGDtExpedicao(DataDoCampo(edtDtExpedicao));
        // A list left on its blank item is passed on as -1.
        f.SetIDTPEstadoCivil(IdEscolhido(cbEstadoCivil));
        f.SetIDTPSexo(IdEscolhido(cbSexo));
        f.SetDTNascimento(DataDoCampo(edtDtNascimento));
        f.SetPisPasepNit(edtPIS->text().trimmed());
        f.SetPai(fradet_Limpo(edtPai));
        f.SetMae(fradet_Limpo(edtMae));
        fisica->SetApelido(fradet_Limpo(edtApelido));
        fisica->SetProfissao(fradet_Limpo(edtProfissao));
        fisica->SetNomeConjuge(fradet_Limpo(edtConjuge));
        fisica->SetNaturalidade(IdEscolhido(cbNaturalidade));
    } else if (auto *juridica = dynamic_cast<TContribuintePJuridica *>(&contribuinte)) {
        TRojPessoaJuridica &j = juridica->Juridica();
        // CaracteresCNPJ takes the display mask off, as in Documento, so both give the same text
        // for the same box.
        j.SetCNPJ(CaracteresCNPJ(edtCNPJ->text()));
        j.SetFantasia(fradet_Limpo(edtFantasia));
        j.SetIE(edtIE->text().trimmed());
        j.SetIM(edtIM->text().trimmed());
        juridica->SetDtCriacaoCNPJ(DataDoCampo(edtDtCriacaoCNPJ));
    } else if (auto *especial = dynamic_cast<TContribuintePEspecial *>(&contribuinte)) {
        especial->Especial().SetCdEspecial(edtCodEspecial->text().trimmed());
    }
}

// Gives the document of the kind asked for, without its mask, straight from the boxes and without
// needing a TContribuinte. The numbers are those of changeFieldsTpPessoa, and an unknown kind
// gives an empty text.
QString TfraDetalhesContribuinte::Documento(int tpEntidade) const
{
    switch (tpEntidade) {
    case 1:
        return CaracteresCNPJ(edtCNPJ->text());
    case 2:
        return fradet_Digitos(edtCPF->text());
    case 3:
        return edtCodEspecial->text();
    default:
        return QString();
    }
}
