/*
 * Edits the settings of the critique in one modal dialog: how the CPF/CNPJ is checked, which
 * delivery-address parts are active and with what query, and which property-address parts count.
 * The constructor loads the stored settings into the controls and Salvar reads them back, matching
 * parts, check boxes and query editors by position. The property parts take another path: they
 * come in from the caller and go back through Configurar only when the dialog was accepted.
 */
#include "frmConfiguracaoCritica.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "LoteExecucao.h"
#include "Parametros.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace frm_configuracao_critica {

const QString Titulo = QStringLiteral("Configuração da Crítica");

// Turns a parameter name into its screen label. A name outside the table is returned as it is, so
// a part without a label still gets a readable check box.
QString Rotulo(const QString &parametro)
{
    // The names are compared as Latin-1, while the labels are UTF-16 literals so that their
    // accents survive.
    static const QList<std::pair<const char *, const char16_t *>> rotulos{
        {"EFENDLOG", u"Logradouro"}, {"EFENDNUM", u"Número"}, {"EFENDBAI", u"Bairro"}, {"EFENDCID", u"Cidade"},
        {"EFENDMTJ", u"Município TJ"}, {"EFENDEST", u"Estado"}, {"EFENDCEP", u"C.E.P."},
    };
    for (const auto &[nome, rotulo] : rotulos)
        if (parametro == QLatin1String(nome))
            return QString::fromUtf16(rotulo);
    return parametro;
}

QCheckBox *Marca(const QString &texto, const char *nome, bool marcada, QWidget *pai)
{
    auto *marca = new QCheckBox(texto, pai);
    marca->setObjectName(QString::fromLatin1(nome));
    marca->setChecked(marcada);
    return marca;
}

} // namespace frm_configuracao_critica

TfrmConfiguracaoCritica::TfrmConfiguracaoCritica(const TPartesImovelCritica &imovel, QWidget *pai) : QDialog(pai)
{
    using namespace frm_configuracao_critica;
    setObjectName(QStringLiteral("frmConfiguracaoCritica"));
    setWindowTitle(Titulo);
    // This list fixes the order for the whole life of the dialog: Salvar pairs entry i with check
    // box i and editor i.
    FPartes = TEnderecoEntregaCritica().Partes();
    // "Z" selects the empty check and "V" the validation; whatever else is stored, an empty value
    // included, selects "Ambos".
    const QString modo = TParametrosLoteExecucao::Ler().ValidacaoDocumento;

    auto *documento = new QGroupBox(QStringLiteral("C.P.F. / C.N.P.J."), this);
    rbVazio = new QRadioButton(QStringLiteral("Verificar se esta vazio"), documento);
    rbVazio->setObjectName(QStringLiteral("rbVazio"));
    rbValidacao = new QRadioButton(QStringLiteral("Checar Validação"), documento);
    rbValidacao->setObjectName(QStringLiteral("rbValidacao"));
    rbAmbos = new QRadioButton(QStringLiteral("Ambos"), documento);
    rbAmbos->setObjectName(QStringLiteral("rbAmbos"));
    (modo == QStringLiteral("Z") ? rbVazio : modo == QStringLiteral("V") ? rbValidacao : rbAmbos)->setChecked(true);
    auto *linhaDocumento = new QHBoxLayout(documento);
    for (QRadioButton *opcao : {rbVazio, rbValidacao, rbAmbos})
        linhaDocumento->addWidget(opcao);
    linhaDocumento->addStretch();

    auto *entrega = new QGroupBox(QStringLiteral("Endereço de Entrega:"), this);
    auto *gradeEntrega = new QGridLayout(entrega);
    for (const TEnderecoEntregaCritica::TParte &parte : std::as_const(FPartes)) {
        // The number of boxes added so far is the next free row: 0 for the first part, 1 for the
        // second. The row therefore equals the part's index in both lists.
        const int linha = int(ckEntrega.size());
        auto *marca = new QCheckBox(Rotulo(parte.Parametro), entrega);
        marca->setObjectName(QStringLiteral("ck") + parte.Parametro);
        marca->setChecked(parte.Ativa);
        auto *memo = new QPlainTextEdit(parte.Consulta, entrega);
        memo->setObjectName(QStringLiteral("mm") + parte.Parametro);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setFixedHeight(46);
        // The box was checked before the signal below is connected, so the first enabled state has
        // to be set by hand.
        memo->setEnabled(parte.Ativa);
        // Unchecking a part only disables its editor. The text stays in it, and Salvar stores it
        // together with the inactive mark.
        connect(marca, &QCheckBox::toggled, memo, &QWidget::setEnabled);
        gradeEntrega->addWidget(marca, linha, 0, Qt::AlignTop);
        gradeEntrega->addWidget(memo, linha, 1);
        ckEntrega.append(marca);
        mmEntrega.append(memo);
    }
    gradeEntrega->setColumnStretch(1, 1);

    auto *imovelGrupo = new QGroupBox(QStringLiteral("Endereço do Imóvel / Mobiliário:"), this);
    ckImovelLogradouro = Marca(QStringLiteral("Logradouro"), "ckImovelLogradouro", imovel.Logradouro, imovelGrupo);
    ckImovelNumero = Marca(QStringLiteral("Número"), "ckImovelNumero", imovel.Numero, imovelGrupo);
    ckImovelBairro = Marca(QStringLiteral("Bairro"), "ckImovelBairro", imovel.Bairro, imovelGrupo);
    ckImovelCep = Marca(QStringLiteral("C.E.P."), "ckImovelCep", imovel.Cep, imovelGrupo);
    ckImovelMunicipio = Marca(QStringLiteral("Município TJ"), "ckImovelMunicipio", imovel.MunicipioTJ, imovelGrupo);
    auto *linhaImovel = new QHBoxLayout(imovelGrupo);
    for (QCheckBox *marca : {ckImovelLogradouro, ckImovelNumero, ckImovelBairro, ckImovelCep, ckImovelMunicipio})
        linhaImovel->addWidget(marca);
    linhaImovel->addStretch();

    btSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btSalvar->setObjectName(QStringLiteral("btSalvar"));
    ImgBotao(btSalvar, 4);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    ImgBotao(btCancelar, 5);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btSalvar);
    botoes->addWidget(btCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(documento);
    layout->addWidget(entrega, 1);
    layout->addWidget(imovelGrupo);
    layout->addLayout(botoes);
    resize(720, 600);

    connect(btSalvar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Salvar(); }); });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The caller's imovel is written only after an accepted dialog; on cancel it keeps its old values
// and the result is false.
bool TfrmConfiguracaoCritica::Configurar(TPartesImovelCritica &imovel, QWidget *pai)
{
    TfrmConfiguracaoCritica dialogo(imovel, pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    imovel = dialogo.Imovel();
    return true;
}

// Built afresh from the check boxes at each call, so it gives what is on screen, saved or not.
TPartesImovelCritica TfrmConfiguracaoCritica::Imovel() const
{
    TPartesImovelCritica imovel;
    imovel.Logradouro = ckImovelLogradouro->isChecked();
    imovel.Numero = ckImovelNumero->isChecked();
    imovel.Bairro = ckImovelBairro->isChecked();
    imovel.Cep = ckImovelCep->isChecked();
    imovel.MunicipioTJ = ckImovelMunicipio->isChecked();
    return imovel;
}

// The stored query texts run as stored statements: changing them is the
// parameters' right, asked again here and not only by the page's button.
void TfrmConfiguracaoCritica::Salvar()
{
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_PARAM")))
        throw ERecusa(frm_configuracao_critica::Titulo,
                      QStringLiteral("Usuário sem permissão para alterar a configuração da crítica."));
    // The edits go into a copy, which leaves FPartes as loaded if saving fails. Copying also
    // carries over what the dialog does not edit, such as each part's Parametro.
    QList<TEnderecoEntregaCritica::TParte> partes = FPartes;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        partes[i].Ativa = ckEntrega.at(i)->isChecked();
        partes[i].Consulta = mmEntrega.at(i)->toPlainText();
    }
    // The reverse of the choice in the constructor. A stored mode other than "Z" or "V" was shown
    // as "Ambos" and is therefore written as "A".
    const QString modo = rbVazio->isChecked() ? QStringLiteral("Z") : rbValidacao->isChecked() ? QStringLiteral("V")
                                                                                               : QStringLiteral("A");
    // Only the delivery parts and the document mode are stored here; the property parts reach the
    // caller through Configurar. accept comes last, so an exception keeps the dialog open with the
    // edits.
    TEnderecoEntregaCritica::Salvar(partes, modo);
    accept();
}
