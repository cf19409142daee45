/*
 * Collects a new address through a chain of combos and hands it over for inclusion when the clerk
 * confirms. The state decides which cities are listed and the city decides which districts, so a
 * change runs down the chain: EstadoMudou refills the cities and then calls CidadeMudou, which
 * refills the districts. State and city are read as the codes stored in the items, while the
 * district is read as plain text. FCodigo receives its value just before the dialog accepts, so it
 * is meaningful only after an accepted run.
 */
#include "F_Seleciona_Imovel_Inclui.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "EnderecoDeFora.h"
#include "Excecoes.h"
#include "ListasCombo.h"
#include "ListasEndereco.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Seleciona_Imovel_Inclui::TF_Seleciona_Imovel_Inclui(const QString &conexao, QWidget *pai)
    : QDialog(pai)
    , FConexao(conexao)
{
    setWindowTitle(QStringLiteral("Novo Endereço"));
    cbEstado = new QComboBox(this);
    cbCidade = new QComboBox(this);
    cbBairro = new QComboBox(this);
    // Editable so that a district absent from the city's list can still be typed; Bairro() reads
    // the text, not the chosen item.
    cbBairro->setEditable(true);
    edNome = new QLineEdit(this);
    edNome->setMaxLength(100);
    cbPrefixo = new QComboBox(this);
    cbTitulo = new QComboBox(this);
    btConfirma = new QPushButton(QStringLiteral("&Confirma"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Estado"), cbEstado);
    campos->addRow(QStringLiteral("Cidade"), cbCidade);
    campos->addRow(QStringLiteral("Bairro"), cbBairro);
    campos->addRow(QStringLiteral("Prefixo"), cbPrefixo);
    campos->addRow(QStringLiteral("Título"), cbTitulo);
    campos->addRow(QStringLiteral("Logradouro"), edNome);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btConfirma);
    botoes->addWidget(btCancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addLayout(botoes);

    PreencherCombo(*cbEstado, FConexao, [](TConjuntoDados &d) { DefinirListaEstados(d); }, QStringLiteral("NOME"),
                   QStringLiteral("CODIGO"));
    PreencherCombo(*cbPrefixo, FConexao, [](TConjuntoDados &d) { DefinirListaDescritiva(d, 26); },
                   QStringLiteral("DESCRICAO"), QStringLiteral("CHAVE"));
    PreencherCombo(*cbTitulo, FConexao, [](TConjuntoDados &d) { DefinirListaDescritiva(d, 27); },
                   QStringLiteral("DESCRICAO"), QStringLiteral("CHAVE"));
    // The signals are connected further down, so this first call is what loads the cities and
    // districts for the initial state.
    EstadoMudou();

    connect(cbEstado, &QComboBox::currentIndexChanged, this, &TF_Seleciona_Imovel_Inclui::EstadoMudou);
    connect(cbCidade, &QComboBox::currentIndexChanged, this, &TF_Seleciona_Imovel_Inclui::CidadeMudou);
    connect(btConfirma, &QPushButton::clicked, this, &TF_Seleciona_Imovel_Inclui::Confirmar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The order matters: each level reloads the one below it, so a city chosen before its state would
// be lost in the refill. An empty argument leaves that level as it is.
void TF_Seleciona_Imovel_Inclui::Preencher(const QString &uf, const QString &cidade, const QString &bairro)
{
    if (!uf.isEmpty()) {
        EscolherNoCombo(*cbEstado, uf);
        // Called directly because currentIndexChanged is not emitted when the chosen state was
        // already the current one.
        EstadoMudou();
    }
    if (!cidade.isEmpty()) {
        EscolherNoCombo(*cbCidade, cidade);
        CidadeMudou();
    }
    if (!bairro.isEmpty())
        cbBairro->setEditText(bairro);
}

QString TF_Seleciona_Imovel_Inclui::UF() const
{
    return cbEstado->currentData().toString().trimmed();
}

QString TF_Seleciona_Imovel_Inclui::Cidade() const
{
    // With no current item, currentData() is an invalid QVariant and the result is an empty
    // string.
    return cbCidade->currentData().toString().trimmed();
}

QString TF_Seleciona_Imovel_Inclui::Bairro() const
{
    return cbBairro->currentText().trimmed();
}

void TF_Seleciona_Imovel_Inclui::EstadoMudou()
{
    const QString uf = UF();
    PreencherCombo(*cbCidade, FConexao, [uf](TConjuntoDados &d) { DefinirListaMunicipios(d, uf); },
                   QStringLiteral("NOME"), QStringLiteral("CODIGO"));
    CidadeMudou();
}

void TF_Seleciona_Imovel_Inclui::CidadeMudou()
{
    const QString cidade = Cidade();
    // Saved before the refill and put back after it, so the text survives a change of city: with
    // "Centro" typed, the list changes but "Centro" stays, even if the new city does not list it.
    const QString digitado = cbBairro->currentText();
    PreencherCombo(*cbBairro, FConexao, [cidade](TConjuntoDados &d) { DefinirListaBairrosExternos(d, cidade); },
                   QStringLiteral("E006"), QStringLiteral("E006"));
    cbBairro->setEditText(digitado);
}

void TF_Seleciona_Imovel_Inclui::Confirmar()
{
    ExecutarAcao(nullptr, [&] {
        TNovoEnderecoDeFora endereco;
        endereco.Nome = edNome->text().trimmed();
        endereco.Bairro = Bairro();
        endereco.Cidade = Cidade();
        endereco.Prefixo = cbPrefixo->currentData().toString();
        endereco.Titulo = cbTitulo->currentData().toString();
        const TInclusaoEnderecoDeFora inclusao = IncluirEnderecoDeFora(FConexao, endereco);
        // A refused inclusion leaves the dialog open with the fields intact, so the clerk can
        // correct them and confirm again.
        if (!inclusao.Aceita)
            return;
        FCodigo = inclusao.Codigo;
        accept();
    }, QStringLiteral("Erro"), IDialogos::TIcone::Aviso);
}
