/*
 * Builds and runs an address page with two groups of controls, principal and delivery, that share
 * one list of street types. Data comes in from a detail row, from a person's address objects or
 * from one of four lookups, and goes out through setValuesEndereco and CepsParaLogradouro. Besides
 * its texts, each group keeps idMun, idLogra and tpEndEscolha, which record where the address came
 * from and later decide what is locked and which postal codes are reported. A caller fills the
 * page first and then calls PrepararEdicao, because the locks are computed from the stored
 * tpEndEscolha. Lookups may let the window close while they wait, so parts of the code test a
 * QPointer before touching the page again.
 */
#include "fraEnderecosContribuinte.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "Enderecos.h"
#include "FuncoesControles.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "RojPessoa.h"
#include "WebServiceCEP.h"
#include "frmLogradourosPesquisa.h"
#include "frmSelImovel.h"
#include "frmSelMunicipio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Tags of the address controls: 2 the texts that come from the registers
// (locked by BLOEDEND); 0 and 1 the lookup of the principal and the
// delivery group.
constexpr int fraend_TagBloqueado = 2;

// Drops everything except digits, so "12.345-678" becomes "12345678". A masked box keeps its dot
// and hyphen even when nothing was typed, so this is also how an empty postal code is recognised:
// only the stripped text is empty.
QString fraend_Digitos(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto) {
        if (c.isDigit())
            digitos += c;
    }
    return digitos;
}

// The tag goes into a dynamic property named "Tag", which is what the page relies on to tell
// lockable controls from the rest.
QLineEdit *fraend_Edit(QWidget *pai, int tamanho, int tag)
{
    auto *edit = new QLineEdit(pai);
    edit->setMaxLength(tamanho);
    edit->setProperty("Tag", tag);
    return edit;
}

QString fraend_Texto(const QVariantMap &linha, const QString &campo)
{
    return linha.value(campo).toString().trimmed();
}

// A column that is absent from the map gives an invalid QVariant, which counts as null, so a
// missing column and a database NULL both yield the caller's default.
int fraend_Inteiro(const QVariantMap &linha, const QString &campo, int nulo)
{
    const QVariant valor = linha.value(campo);
    return valor.isNull() ? nulo : valor.toInt();
}

} // namespace

// The index has the same meaning as tpEndEscolha: 0 postal code, 1 property, 2 street, 3 outside
// address. It falls back to 0 if no button is checked.
int TfraEnderecosContribuinte::TGrupo::Escolha() const
{
    for (int i = 0; i < 4; ++i) {
        if (rbPesquisa[i]->isChecked())
            return i;
    }
    return 0;
}

// A value outside 0 to 3, such as an unexpected one read from the database, selects the
// postal-code option instead of indexing past the array.
void TfraEnderecosContribuinte::TGrupo::DefinirEscolha(int escolha)
{
    rbPesquisa[escolha >= 0 && escolha < 4 ? escolha : 0]->setChecked(true);
}

TTextosEndereco TfraEnderecosContribuinte::TGrupo::Textos() const
{
    TTextosEndereco t;
    // Entry 0 of the combo is the blank placeholder, so it is reported as an empty text and counts
    // as not filled in.
    t.Tipo = cbTipoLogradouro->currentIndex() > 0 ? cbTipoLogradouro->currentText() : QString();
    t.Logradouro = edtLogradouro->text();
    t.Numero = edtNumero->text();
    t.Bairro = edtBairro->text();
    t.Municipio = edtMunicipio->text();
    t.UF = edtUF->text();
    t.CEP = fraend_Digitos(edtCEP->text());
    return t;
}

TfraEnderecosContribuinte::TfraEnderecosContribuinte(bool bloquearEndereco, bool pesqEndLograSuportada,
                                                     QWidget *pai)
    : QWidget(pai),
      FBloquearEndereco(bloquearEndereco),
      FPesqEndLograSuportada(pesqEndLograSuportada)
{
    setObjectName(QStringLiteral("tsEnderecos"));
    // These defaults open the real windows. They are set before any button exists, and
    // DefinirPesquisas replaces all four together.
    FPesquisas.Imovel = [] { return TfrmSelImovel::PesqEndImovel(-1); };
    FPesquisas.Logradouro = [] { return TfrmLogradourosPesquisa::PesqEndLogra(); };
    FPesquisas.Municipio = [] { return TfrmSelMunicipio::SelecionaMunicipio(); };
    FPesquisas.Externo = [](TInfoEnd &info) {
        TPegarImovel pegar;
        pegar.SetTrabalharCom(TTipo::Externo);
        pegar.SetEditavel(true);
        pegar.SetTitulo(QStringLiteral("Endereços"));
        pegar.SetMostraSecoes(true);
        pegar.SetCarregarTudo(false);
        pegar.SetVerificaROJ(Info.UsaRojPessoa);
        const bool escolheu = pegar.Executar();
        // The record is copied out whether or not something was chosen, since the picker dies with
        // this lambda; the caller looks at it only when the result is true.
        info = pegar.InfoEndereco();
        return escolheu;
    };

    // The types must be loaded before the groups are created, because CriarGrupo copies the
    // descriptions into each combo.
    CarregarTipos();
    CriarGrupo(Principal, QStringLiteral("Endereço "), 0);
    CriarGrupo(Entrega, QStringLiteral("Endereço de Entrega"), 1);
    Principal.Grupo->setObjectName(QStringLiteral("gbEndereco"));
    Entrega.Grupo->setObjectName(QStringLiteral("gbEnderecoEntrega"));
    ckbEntrega = new QCheckBox(QStringLiteral("Mesmo para Entrega"), Principal.Grupo);
    ckbEntrega->setObjectName(QStringLiteral("ckbEntrega"));
    ckbEntrega->setProperty("Tag", 0);
    // The cast holds because CriarGrupo gives the group box a QGridLayout. Row 5 is the first free
    // one, below the search box in row 4.
    static_cast<QGridLayout *>(Principal.Grupo->layout())->addWidget(ckbEntrega, 5, 0, 1, 2);
    // Reacting to toggled rather than clicked makes changes from code count too, so Limpar,
    // Preencher and PreencherDaPessoa show or hide the delivery group just by setting the box.
    connect(ckbEntrega, &QCheckBox::toggled, this, [this] { ckbEntregaClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Principal.Grupo);
    layout->addWidget(Entrega.Grupo);
    layout->addStretch(1);

    if (FBloquearEndereco) {
        LigaDesligaGrupo(Principal, false);
        LigaDesligaGrupo(Entrega, false);
    }
}

void TfraEnderecosContribuinte::CarregarTipos()
{
    // The two lists run in parallel and their positions are also the combo's indexes. Position 0
    // is the "none" entry, id -1 with a blank text, so the first row read lands at 1. Adding,
    // sorting or filtering in one place only would make the page save the wrong type id.
    FIdsTipo = {-1};
    FDescricoesTipo = {QString()};
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT ID_TP_LOGRADOURO, DS_TP_LOGRADOURO FROM ROJ_TP_LOGRADOURO "
                                     "ORDER BY DS_TP_LOGRADOURO"));
    consulta.Executar();
    while (consulta.Proximo()) {
        FIdsTipo << consulta.Valor(0).toInt();
        FDescricoesTipo << consulta.Valor(1).toString().trimmed();
    }
}

// Creates the controls of one group and wires its buttons. The tag decides a control's fate when
// the page is locked: type, street, district, municipality, its button, UF and postal code carry
// 2, while number and complement carry 0 and the search controls carry tagBusca.
void TfraEnderecosContribuinte::CriarGrupo(TGrupo &grupo, const QString &titulo, int tagBusca)
{
    grupo.Grupo = new QGroupBox(titulo, this);
    auto *grade = new QGridLayout(grupo.Grupo);
    grupo.cbTipoLogradouro = new QComboBox(grupo.Grupo);
    grupo.cbTipoLogradouro->addItems(FDescricoesTipo);
    grupo.cbTipoLogradouro->setProperty("Tag", fraend_TagBloqueado);
    grupo.edtLogradouro = fraend_Edit(grupo.Grupo, 60, fraend_TagBloqueado);
    grupo.edtNumero = fraend_Edit(grupo.Grupo, 15, 0);
    grupo.edtComplemento = fraend_Edit(grupo.Grupo, 30, 0);
    grupo.edtBairro = fraend_Edit(grupo.Grupo, 60, fraend_TagBloqueado);
    grupo.edtMunicipio = fraend_Edit(grupo.Grupo, 60, fraend_TagBloqueado);
    // Municipality and UF cannot be typed, because the saved value is idMun and free text would
    // drift away from it. They change from code, together with the id.
    grupo.edtMunicipio->setReadOnly(true);
    grupo.btnMunicipio = new QPushButton(QStringLiteral("..."), grupo.Grupo);
    grupo.btnMunicipio->setProperty("Tag", fraend_TagBloqueado);
    grupo.edtUF = fraend_Edit(grupo.Grupo, 2, fraend_TagBloqueado);
    grupo.edtUF->setReadOnly(true);
    grupo.edtCEP = fraend_Edit(grupo.Grupo, 10, fraend_TagBloqueado);
    // The mask's blank character is a space, and its 0 positions accept a digit without requiring
    // one, so a partial or empty code is possible and has to be judged by its digits.
    grupo.edtCEP->setInputMask(QStringLiteral("00.000-000; "));

    const auto rotulo = [&grupo](const QString &texto) { return new QLabel(texto, grupo.Grupo); };
    grade->addWidget(rotulo(QStringLiteral("Tipo")), 0, 0);
    grade->addWidget(grupo.cbTipoLogradouro, 0, 1);
    grade->addWidget(rotulo(QStringLiteral("Logradouro")), 0, 2);
    grade->addWidget(grupo.edtLogradouro, 0, 3, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Número")), 1, 0);
    grade->addWidget(grupo.edtNumero, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("Complemento")), 1, 2);
    grade->addWidget(grupo.edtComplemento, 1, 3, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Bairro")), 2, 0);
    grade->addWidget(grupo.edtBairro, 2, 1, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("Município")), 2, 3);
    auto *municipio = new QHBoxLayout;
    municipio->addWidget(grupo.edtMunicipio, 1);
    municipio->addWidget(grupo.btnMunicipio);
    grade->addLayout(municipio, 2, 4, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("UF")), 3, 0);
    grade->addWidget(grupo.edtUF, 3, 1);
    grade->addWidget(rotulo(QStringLiteral("CEP")), 3, 2);
    grade->addWidget(grupo.edtCEP, 3, 3);

    auto *pesquisa = new QGroupBox(QStringLiteral("Pesquisar"), grupo.Grupo);
    auto *linha = new QHBoxLayout(pesquisa);
    const QString opcoes[4] = {QStringLiteral("Por CEP"), QStringLiteral("Por Imóvel"),
                               QStringLiteral("Por Logradouro"), QStringLiteral("Por Endereço Externo")};
    // Radio buttons exclude each other within one parent, so placing them in this inner box gives
    // the principal and delivery groups independent choices.
    for (int i = 0; i < 4; ++i) {
        grupo.rbPesquisa[i] = new QRadioButton(opcoes[i], pesquisa);
        grupo.rbPesquisa[i]->setProperty("Tag", tagBusca);
        linha->addWidget(grupo.rbPesquisa[i]);
    }
    pesquisa->setProperty("Tag", tagBusca);
    grupo.rbPesquisa[0]->setChecked(true);
    grupo.btnBuscar = new QPushButton(IconePadrao(37), QStringLiteral("Buscar"), pesquisa);
    grupo.btnBuscar->setProperty("Tag", tagBusca);
    linha->addWidget(grupo.btnBuscar);
    grade->addWidget(pesquisa, 4, 0, 1, 6);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(4, 1);

    // The group is a member of the page, so this pointer stays valid as long as the page does.
    // Passing the page as context object to connect drops the connections when it is destroyed.
    TGrupo *alvo = &grupo;
    // The lookups may outlive the page (the clerk closes the window while
    // one waits): their failures are titled without asking the page.
    const QString tituloErro = QStringLiteral("Erro");
    connect(grupo.btnBuscar, &QPushButton::clicked, this,
            [this, alvo, tituloErro] { ExecutarAcao(nullptr, [this, alvo] { btnBuscarEnderecoClick(*alvo); }, tituloErro); });
    connect(grupo.btnMunicipio, &QPushButton::clicked, this,
            [this, alvo, tituloErro] { ExecutarAcao(nullptr, [this, alvo] { btnMunicipioClick(*alvo); }, tituloErro); });
}

void TfraEnderecosContribuinte::LigaDesligaGrupo(TGrupo &grupo, bool ligar)
{
    LigaDesliga(grupo.Grupo, ligar, {fraend_TagBloqueado});
}

void TfraEnderecosContribuinte::ckbEntregaClick()
{
    Entrega.Grupo->setVisible(!ckbEntrega->isChecked());
}

// An unknown id gives index -1 and the id -1 gives 0; both end on the blank entry.
void TfraEnderecosContribuinte::SelecionarTipo(TGrupo &grupo, int idTipo)
{
    const int indice = FIdsTipo.indexOf(idTipo);
    grupo.cbTipoLogradouro->setCurrentIndex(indice > 0 ? indice : 0);
}

// Resets texts and lookup results to their "nothing chosen" values: -1 for the municipality, 0 for
// the street and the lookup kind. Locks and radio buttons are left alone; PrepararEdicao sets
// those. Unticking the box at the end brings the delivery group back into view if it was hidden.
void TfraEnderecosContribuinte::Limpar()
{
    for (TGrupo *grupo : {&Principal, &Entrega}) {
        grupo->cbTipoLogradouro->setCurrentIndex(0);
        for (QLineEdit *edit : {grupo->edtLogradouro, grupo->edtNumero, grupo->edtComplemento, grupo->edtBairro,
                                grupo->edtMunicipio, grupo->edtUF, grupo->edtCEP})
            edit->clear();
        grupo->idMun = -1;
        grupo->idLogra = 0;
        grupo->tpEndEscolha = 0;
    }
    ckbEntrega->setChecked(false);
}

void TfraEnderecosContribuinte::Preencher(const QVariantMap &detalhe, bool mesmoParaEntrega)
{
    Limpar();
    const auto preencher = [&](TGrupo &grupo, const QString &sufixo) {
        // Builds the column name for the group: "CEP" stays as it is for the principal address and
        // becomes "CEP_ENT" for the delivery one.
        const auto campo = [&sufixo](const char *nome) { return QString::fromLatin1(nome) + sufixo; };
        SelecionarTipo(grupo, fraend_Inteiro(detalhe, campo("ID_TP_LOGRADOURO"), -1));
        grupo.edtLogradouro->setText(fraend_Texto(detalhe, campo("DS_LOGRADOURO")));
        grupo.edtNumero->setText(fraend_Texto(detalhe, campo("NR_ENDERECO")));
        grupo.edtComplemento->setText(fraend_Texto(detalhe, campo("COMPLEMENTO")));
        grupo.edtBairro->setText(fraend_Texto(detalhe, campo("BAIRRO")));
        grupo.edtMunicipio->setText(fraend_Texto(detalhe, campo("DS_MUNICIPIO")));
        grupo.edtUF->setText(fraend_Texto(detalhe, campo("UF")));
        grupo.edtCEP->setText(fraend_Texto(detalhe, campo("CEP")));
        grupo.idMun = fraend_Inteiro(detalhe, campo("ID_MUNICIPIO"), -1);
        grupo.idLogra = fraend_Inteiro(detalhe, campo("ID_LOGRA"), 0);
        grupo.tpEndEscolha = fraend_Inteiro(detalhe, campo("TP_END_ESCOLHA"), 0);
    };
    preencher(Principal, QString());
    ckbEntrega->setChecked(mesmoParaEntrega);
    // With a shared address the delivery group keeps the empty state left by Limpar, hidden behind
    // the ticked box.
    if (!mesmoParaEntrega)
        preencher(Entrega, QStringLiteral("_ENT"));
}

void TfraEnderecosContribuinte::PreencherDaPessoa(TRojPessoa &pessoa)
{
    Limpar();
    const auto preencher = [this](TGrupo &grupo, TRojEndereco &endereco) {
        SelecionarTipo(grupo, endereco.IDTPLogradouro());
        grupo.edtLogradouro->setText(endereco.DSLogradouro());
        grupo.edtNumero->setText(endereco.NREndereco());
        grupo.edtComplemento->setText(endereco.Complemento());
        grupo.edtBairro->setText(endereco.Bairro());
        grupo.edtMunicipio->setText(endereco.DsMunicipio());
        grupo.edtUF->setText(endereco.UF());
        grupo.edtCEP->setText(endereco.CEP());
        // Zero or negative ids are folded into -1, the page's single value for no municipality.
        grupo.idMun = endereco.IDMunicipio() > 0 ? endereco.IDMunicipio() : -1;
        grupo.idLogra = endereco.IDLogra();
        grupo.tpEndEscolha = endereco.TPEndEscolha();
    };
    // Without a principal address, or with one whose Edicao() is false, the page stays cleared and
    // the delivery address is not looked at either.
    const auto &principal = pessoa.EnderecoPrincipal();
    if (!principal || !principal->Edicao())
        return;
    preencher(Principal, *principal);
    const auto &entrega = pessoa.EnderecoEntrega();
    // Sharing is decided by identity, not by comparing texts: setValuesEndereco stores the same
    // object in both roles when the box is ticked. Two separate objects with equal contents leave
    // the box unticked, and so does a missing delivery address.
    const bool mesmo = entrega == principal;
    ckbEntrega->setChecked(mesmo);
    if (!mesmo && entrega && entrega->Edicao())
        preencher(Entrega, *entrega);
}

// Must follow Preencher or PreencherDaPessoa, since it reads the tpEndEscolha they store.
void TfraEnderecosContribuinte::PrepararEdicao(bool insercao)
{
    for (TGrupo *grupo : {&Principal, &Entrega}) {
        if (insercao)
            grupo->tpEndEscolha = 0;
        grupo->DefinirEscolha(grupo->tpEndEscolha);
        // Without blocking, the texts are open in every case. With it, a stored address opens only
        // for kind 0: one found by postal code can be edited, while one taken from a street (2)
        // stays locked until a new postal-code lookup.
        LigaDesligaGrupo(*grupo, !FBloquearEndereco || (!insercao && grupo->tpEndEscolha == 0));
    }
    // A new person's texts open only once a postal-code lookup filled them.
    if (insercao && FBloquearEndereco) {
        LigaDesligaGrupo(Principal, false);
        LigaDesligaGrupo(Entrega, false);
    }
}

int TfraEnderecosContribuinte::checkEnderecos() const
{
    return ClassificarEnderecos(Principal.Textos(), Entrega.Textos(), ckbEntrega->isChecked());
}

// Writes the boxes into the person's objects. It also changes the page, because the cleaned texts
// go back into the boxes.
void TfraEnderecosContribuinte::setValuesEndereco(TRojPessoa &pessoa, bool comEndereco)
{
    if (!comEndereco) {
        // Both roles are cleared, since the delivery pointer may refer to the same object as the
        // principal one.
        pessoa.SetEnderecoPrincipal(nullptr);
        pessoa.SetEnderecoEntrega(nullptr);
        return;
    }
    pessoa.CreateEndereco();
    const auto copiar = [this](TGrupo &grupo, TRojEndereco &endereco) {
        const int tipo = grupo.cbTipoLogradouro->currentIndex();
        // Translates the combo position back to the type's id through the parallel list; the blank
        // entry is saved as -1.
        endereco.SetIDTPLogradouro(tipo > 0 ? FIdsTipo.value(tipo, -1) : -1);
        // The municipality is stored by id alone; the texts shown for it and for the UF are not
        // copied.
        endereco.SetIDMunicipio(grupo.idMun);
        for (QLineEdit *edit : {grupo.edtLogradouro, grupo.edtNumero, grupo.edtBairro, grupo.edtComplemento})
            edit->setText(DelEspacoExcedente(edit->text()).trimmed());
        endereco.SetDSLogradouro(grupo.edtLogradouro->text());
        endereco.SetNREndereco(grupo.edtNumero->text());
        endereco.SetBairro(grupo.edtBairro->text());
        endereco.SetComplemento(grupo.edtComplemento->text());
        endereco.SetCEP(fraend_Digitos(grupo.edtCEP->text()));
        endereco.SetIDLogra(grupo.idLogra);
        endereco.SetTPEndEscolha(grupo.tpEndEscolha);
    };
    const std::shared_ptr<TRojEndereco> principal = pessoa.EnderecoPrincipal();
    principal->SetPrincipal(1);
    // A shared address is one object carrying both flags, 1 and 1; separate addresses carry 1 and
    // 0 here, and 0 and 1 on the delivery object below.
    principal->SetEntrega(ckbEntrega->isChecked() ? 1 : 0);
    copiar(Principal, *principal);
    if (ckbEntrega->isChecked()) {
        pessoa.SetEnderecoEntrega(principal);
        return;
    }
    std::shared_ptr<TRojEndereco> entrega = pessoa.EnderecoEntrega();
    // If the person used one object for both roles and the box is now unticked, a new object is
    // required. Writing the delivery data into the shared one would overwrite the principal
    // address copied just above.
    if (!entrega || entrega == principal) {
        const int id = pessoa.getIDPessoa();
        entrega = std::make_shared<TRojEndereco>(id, id > 0, 0, 1);
        pessoa.SetEnderecoEntrega(entrega);
    }
    entrega->SetPrincipal(0);
    entrega->SetEntrega(1);
    copiar(Entrega, *entrega);
}

// Reports street and postal-code pairs only while blocking is on; otherwise the list is empty.
QList<TCepLogradouro> TfraEnderecosContribuinte::CepsParaLogradouro() const
{
    QList<TCepLogradouro> ceps;
    if (!FBloquearEndereco)
        return ceps;
    const auto incluir = [&ceps](const TGrupo &grupo) {
        const QString cep = fraend_Digitos(grupo.edtCEP->text());
        // The enabled box is the sign that the street came without a code, as
        // preencherEnderecoLogra leaves it open only then. Kind 2 is required because idLogra has
        // another origin for other lookups. For example, street 45 chosen without a code and
        // "12.345-678" typed gives the pair 45 and "12345678".
        if (grupo.edtCEP->isEnabled() && !cep.isEmpty() && grupo.idLogra > 0 && grupo.tpEndEscolha == 2)
            ceps << TCepLogradouro{grupo.idLogra, cep};
    };
    incluir(Principal);
    if (!ckbEntrega->isChecked())
        incluir(Entrega);
    return ceps;
}

// Runs the lookup selected in the group, lets the matching method fill the boxes, and registers
// the address if something was chosen. A cancelled lookup leaves the group as it was.
void TfraEnderecosContribuinte::btnBuscarEnderecoClick(TGrupo &grupo)
{
    // A postal-code lookup lets the windows answer while it waits: the
    // clerk may close this one meanwhile.
    const QPointer<TfraEnderecosContribuinte> viva(this);
    bool escolheu = false;
    switch (grupo.Escolha()) {
    case 0: {
        QString cep;
        if (Dialogos().InputMask(QStringLiteral("Pesquisa por CEP"), QStringLiteral("Digite o CEP desejado:"),
                                 QStringLiteral("99.999-999;0; "), cep)) {
            preencherEndereco(grupo, fraend_Digitos(cep));
            // The group belongs to the page, so once the page is gone neither it nor the code
            // after the switch may be reached.
            if (!viva)
                return;
            // A confirmed dialog is not enough: the choice counts only if the service reports
            // success, otherwise the old address in the boxes would be registered.
            escolheu = TWebServiceCEP::Instancia().Status();
        }
        break;
    }
    case 1: {
        const TEndImovel imovel = FPesquisas.Imovel();
        if (!viva)
            return;
        escolheu = !imovel.Cancelado;
        if (escolheu)
            preencherEnderecoImo(grupo, imovel);
        break;
    }
    case 2: {
        if (!FPesqEndLograSuportada) {
            Dialogos().Mensagem(QStringLiteral("Atenção!"),
                                QStringLiteral("Pesquisa de Endereços por logradouro não suportada."),
                                IDialogos::TIcone::Aviso);
            return;
        }
        const TEndLogra logra = FPesquisas.Logradouro();
        escolheu = !logra.Cancelado;
        if (escolheu)
            preencherEnderecoLogra(grupo, logra);
        break;
    }
    case 3: {
        TInfoEnd info;
        escolheu = FPesquisas.Externo(info);
        if (escolheu)
            preencherEnderecoExterno(grupo, info);
        break;
    }
    }
    // Only a lookup that chose a street registers the address: a cancelled
    // one would register whatever (possibly nothing) the boxes hold.
    if (escolheu && !grupo.edtLogradouro->text().trimmed().isEmpty())
        RegistrarEndereco(grupo);
}

// Called for its effect, with nothing kept from the call. It sends the texts now in the boxes, so
// it must run after they are filled; number and complement are not part of what it sends.
void TfraEnderecosContribuinte::RegistrarEndereco(const TGrupo &grupo)
{
    GetIDEndereco(grupo.edtLogradouro->text(), grupo.edtBairro->text(), grupo.cbTipoLogradouro->currentText(),
                  grupo.edtMunicipio->text(), grupo.edtUF->text(), fraend_Digitos(grupo.edtCEP->text()));
}

// Asks the shared service for the code and then reads the answer from its accessors. On failure
// the boxes, ids and locks stay unchanged. Number and complement are not touched on success
// either, so the clerk's typing survives.
void TfraEnderecosContribuinte::preencherEndereco(TGrupo &grupo, const QString &cep)
{
    const QPointer<TfraEnderecosContribuinte> viva(this);
    TWebServiceCEP &servico = TWebServiceCEP::Instancia();
    {
        // The window answers while the lookup waits: no second lookup
        // meanwhile.
        const QPointer<QPushButton> botao(grupo.btnBuscar);
        // The inner block ends the button's lock as soon as setCEP returns, before any message is
        // shown. The guard covers each way out of the block, and its QPointer covers a button
        // destroyed along with the window.
        botao->setEnabled(false);
        const auto religar = qScopeGuard([botao] {
            if (botao)
                botao->setEnabled(true);
        });
        servico.setCEP(cep);
    }
    // The warning needs nothing from the page, so it is shown even if the window has closed. The
    // page is tested afterwards, which also covers it being closed while the message is open.
    if (!servico.Aviso().isEmpty())
        Dialogos().Mensagem(QStringLiteral("Erro"), servico.Aviso(), IDialogos::TIcone::Erro);
    if (!viva || !servico.Status())
        return;
    if (FBloquearEndereco)
        LigaDesligaGrupo(grupo, true);
    // The index found in the descriptions can be used directly on the combo because both have the
    // same order; no match selects the blank entry.
    const int indice = IndiceTipoLogradouro(FDescricoesTipo, servico.TipoLogradouro());
    grupo.cbTipoLogradouro->setCurrentIndex(indice > 0 ? indice : 0);
    grupo.edtBairro->setText(servico.Bairro());
    grupo.edtLogradouro->setText(servico.Logradouro());
    grupo.edtUF->setText(servico.UF());
    grupo.edtMunicipio->setText(servico.Municipio());
    grupo.edtCEP->setText(servico.CEP());
    // The id is resolved from the name and UF just shown, replacing the one left by an earlier
    // address.
    grupo.idMun = IdMunicipioPorNome(servico.Municipio(), servico.UF());
    // Forgets any street chosen before. Kind 0 keeps CepsParaLogradouro from reporting this code
    // and lets PrepararEdicao reopen the texts when the person is edited later.
    grupo.idLogra = 0;
    grupo.tpEndEscolha = 0;
}

void TfraEnderecosContribuinte::preencherEnderecoLogra(TGrupo &grupo, const TEndLogra &logra)
{
    // Locking has to come first: the postal-code box carries the locked tag too, and its own state
    // is decided at the end of the method.
    if (FBloquearEndereco)
        LigaDesligaGrupo(grupo, false);
    SelecionarTipo(grupo, logra.TPLogra);
    grupo.edtLogradouro->setText(logra.Logradouro);
    grupo.edtNumero->setText(logra.Numero);
    grupo.edtBairro->setText(logra.Bairro);
    grupo.edtMunicipio->setText(logra.Municipio);
    grupo.edtUF->setText(logra.UF);
    grupo.edtCEP->setText(logra.CEP);
    grupo.idMun = logra.IDMunicipio;
    grupo.idLogra = logra.IDLogra;
    grupo.tpEndEscolha = 2;
    // A street without postal code lets the clerk type it; the save writes
    // it into the street's row.
    grupo.edtCEP->setEnabled(fraend_Digitos(logra.CEP).isEmpty());
}

// Takes the whole address from the property, including number and postal code. With blocking on,
// the register texts are locked, so a correction has to come from another lookup.
void TfraEnderecosContribuinte::preencherEnderecoImo(TGrupo &grupo, const TEndImovel &imovel)
{
    grupo.tpEndEscolha = 1;
    if (FBloquearEndereco)
        LigaDesligaGrupo(grupo, false);
    SelecionarTipo(grupo, imovel.TPLogra);
    grupo.edtLogradouro->setText(imovel.Logradouro);
    grupo.edtNumero->setText(imovel.Numero);
    grupo.edtBairro->setText(imovel.Bairro);
    grupo.edtMunicipio->setText(imovel.Municipio);
    grupo.edtUF->setText(imovel.UF);
    grupo.edtCEP->setText(imovel.CEP);
    grupo.idMun = imovel.IDMunicipio;
    grupo.idLogra = imovel.IDLogra;
}

// Fills the group from an outside address. The street id receives the record's Codigo, which must
// not be mistaken for a street of the register; kind 3 keeps it out of CepsParaLogradouro.
void TfraEnderecosContribuinte::preencherEnderecoExterno(TGrupo &grupo, const TInfoEnd &info)
{
    grupo.tpEndEscolha = 3;
    if (FBloquearEndereco)
        LigaDesligaGrupo(grupo, false);
    SelecionarTipo(grupo, info.id_tp_Logradouro);
    grupo.edtLogradouro->setText(info.Logradouro);
    grupo.edtBairro->setText(info.Bairro);
    grupo.edtMunicipio->setText(info.Municipio);
    grupo.edtUF->setText(info.UF);
    // Number and postal code are not taken from the record, so those of the previous address are
    // cleared. The postal-code box is reopened after the lock above so that the clerk can type the
    // new one.
    grupo.edtNumero->clear();
    grupo.edtCEP->clear();
    grupo.edtCEP->setEnabled(true);
    grupo.idMun = info.IDMunicipio;
    grupo.idLogra = info.Codigo;
}

// Does nothing outside editing or when the choice is cancelled. Otherwise it changes id, name and
// UF together; the street and lookup kind stay as they were.
void TfraEnderecosContribuinte::btnMunicipioClick(TGrupo &grupo)
{
    if (!FEdicao)
        return;
    const TSelMunicipio municipio = FPesquisas.Municipio();
    if (municipio.Cancelado)
        return;
    grupo.idMun = municipio.IDMunicipio;
    grupo.edtMunicipio->setText(municipio.DSMunicipio);
    grupo.edtUF->setText(municipio.UF);
}
