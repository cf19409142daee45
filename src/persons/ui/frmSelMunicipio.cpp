/*
 * Lets the clerk pick one municipality in a modal window and returns its id, name and state. The
 * constructor builds the grid over FMunicipios, copies the query's rows into FLidos and runs the
 * first Filtrar, which needs both. Each change of the filter text then rebuilds FMunicipios from
 * FLidos. Resultado reads the dataset's current row once the dialog has ended, so the row the
 * clerk stands on is the answer.
 */
#include "frmSelMunicipio.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

TfrmSelMunicipio::TfrmSelMunicipio(QWidget *pai)
    : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Seleção de Município"));
    resize(520, 420);
    FMunicipios = new TConjuntoDados(QStringLiteral("quMunicipios"), this);
    FMunicipios->AdicionarCampo(NovoCampo(QStringLiteral("ID_MUNICIPIO"), QMetaType::Int, QStringLiteral("Código")));
    FMunicipios->AdicionarCampo(NovoCampo(QStringLiteral("DS_MUNICIPIO"), QMetaType::QString, QStringLiteral("Município")));
    FMunicipios->AdicionarCampo(NovoCampo(QStringLiteral("UF"), QMetaType::QString, QStringLiteral("UF")));

    edFiltro = new QLineEdit(this);
    edFiltro->setPlaceholderText(QStringLiteral("Filtrar pelo nome"));
    Grade = new TGradeKolt(this);
    Grade->setModel(FMunicipios);
    btSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);

    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Filtro"), this));
    filtro->addWidget(edFiltro, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btSelecionar);
    botoes->addWidget(btCancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(filtro);
    principal->addWidget(Grade, 1);
    principal->addLayout(botoes);

    connect(edFiltro, &QLineEdit::textChanged, this, [this] { Filtrar(); });
    // Accepting needs at least one row listed, so an empty filter result cannot close the window
    // as a choice.
    connect(btSelecionar, &QPushButton::clicked, this, [this] {
        if (FMunicipios->Quantidade() > 0)
            accept();
    });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    ExecutarAcao(nullptr, [this] { LerMunicipios(); }, QStringLiteral("Erro"));
    Filtrar();
}

void TfrmSelMunicipio::LerMunicipios()
{
    TConjuntoDados leitura;
    leitura.DefinirConexao(AliasPadrao);
    DefinirListaMunicipiosROJ(leitura, QString());
    leitura.Abrir();
    FLidos.reserve(leitura.Quantidade());
    for (leitura.Primeiro(); !leitura.Fim(); leitura.Proximo()) {
        TMunicipioLido m;
        m.ID = leitura.Valor(QStringLiteral("ID_MUNICIPIO")).toInt();
        m.Nome = leitura.Valor(QStringLiteral("DS_MUNICIPIO")).toString();
        m.UF = leitura.Valor(QStringLiteral("UF")).toString();
        // The search key is worked out once for each row here, so Filtrar only has to convert the
        // typed text.
        m.Chave = tiraAcento(m.Nome, true);
        FLidos.append(m);
    }
}

TSelMunicipio TfrmSelMunicipio::SelecionaMunicipio()
{
    TfrmSelMunicipio janela;
    janela.exec();
    return janela.Resultado();
}

void TfrmSelMunicipio::Filtrar()
{
    // The typed text goes through the same conversion as Chave, or the two would not compare. For
    // example, " são " becomes "SAO", which is found anywhere in a key such as "SAO PAULO".
    const QString filtro = tiraAcento(edFiltro->text().trimmed(), true);
    FMunicipios->DesabilitarControles();
    FMunicipios->CriarDados();
    for (const TMunicipioLido &m : std::as_const(FLidos)) {
        if (!filtro.isEmpty() && !m.Chave.contains(filtro))
            continue;
        FMunicipios->Adicionar();
        // Positions 0, 1 and 2 follow the order of the AdicionarCampo calls in the constructor;
        // changing one means changing the other.
        FMunicipios->DefinirValor(0, m.ID);
        FMunicipios->DefinirValor(1, m.Nome);
        FMunicipios->DefinirValor(2, m.UF);
        FMunicipios->Gravar();
    }
    // Adding rows leaves the last one current. Going back to the first makes the top match the one
    // Resultado returns if the clerk moves nowhere.
    FMunicipios->Primeiro();
    FMunicipios->HabilitarControles();
    btSelecionar->setEnabled(FMunicipios->Quantidade() > 0);
}

TSelMunicipio TfrmSelMunicipio::Resultado() const
{
    TSelMunicipio resultado;
    resultado.Cancelado = result() != QDialog::Accepted;
    // The row is read even when the window was cancelled, so a caller has to test Cancelado before
    // using the other fields.
    if (FMunicipios->Ativo() && FMunicipios->Linha() >= 0) {
        resultado.IDMunicipio = FMunicipios->Valor(QStringLiteral("ID_MUNICIPIO")).toInt();
        resultado.DSMunicipio = FMunicipios->Valor(QStringLiteral("DS_MUNICIPIO")).toString().trimmed();
        resultado.UF = FMunicipios->Valor(QStringLiteral("UF")).toString().trimmed();
    }
    return resultado;
}
