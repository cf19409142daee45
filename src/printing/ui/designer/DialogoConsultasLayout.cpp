/*
 * Edits a copy of a layout's queries through one set of editors and hands the result back through
 * Consultas and Colunas. FAtual tells which query the editors hold: Guardar writes them into that
 * entry and Mostrar loads another, so Guardar has to run before FAtual moves on. FTestes runs
 * beside FConsultas index for index, and adding or removing a query must touch both. Testar
 * records the tested text with its columns, and accept closes the dialog only when the validation
 * returns no error.
 */
#include "DialogoConsultasLayout.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Rows a test shows.
constexpr int dlgcons_LinhasTeste = 20;

QString dlgcons_Texto(const QVariant &valor)
{
    // A null is spelled out so that it can be told from an empty text in the test's rows.
    return valor.isNull() ? QStringLiteral("(nulo)") : valor.toString();
}

} // namespace

TdlgConsultasLayout::TdlgConsultasLayout(const QList<TConsultaLayout> &consultas, QWidget *parent)
    : QDialog(parent), FConsultas(consultas)
{
    setObjectName(QStringLiteral("dlgConsultasLayout"));
    setWindowTitle(QStringLiteral("Consultas do Relatório"));
    // An entry without columns means not tested, and Colunas skips it.
    for (int i = 0; i < FConsultas.size(); ++i)
        FTestes.append(TTeste());

    lstConsultas = new QListWidget(this);
    btAdicionar = new QPushButton(QStringLiteral("&Adicionar"), this);
    btRemover = new QPushButton(QStringLiteral("&Remover"), this);
    edNome = new QLineEdit(this);
    edSQL = new QPlainTextEdit(this);
    edSQL->setPlaceholderText(QStringLiteral("select ... from ... where CAMPO = :CAMPO"));
    edSQL->setToolTip(QStringLiteral("Um único SELECT; :NOME toma o valor do campo NOME dos dados da impressão."));
    tbParametros = new QTableWidget(0, 2, this);
    tbParametros->setHorizontalHeaderLabels({QStringLiteral("Parâmetro"), QStringLiteral("Valor de amostra")});
    tbParametros->horizontalHeader()->setStretchLastSection(true);
    tbParametros->verticalHeader()->hide();
    btTestar = new QPushButton(QStringLiteral("&Testar"), this);
    lbResultado = new QLabel(this);
    lbResultado->setWordWrap(true);
    tbResultado = new QTableWidget(this);
    tbResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbResultado->verticalHeader()->hide();
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Ok"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));

    auto *esquerda = new QWidget(this);
    auto *colunaLista = new QVBoxLayout(esquerda);
    colunaLista->setContentsMargins(0, 0, 0, 0);
    colunaLista->addWidget(lstConsultas, 1);
    auto *botoesLista = new QHBoxLayout;
    botoesLista->addWidget(btAdicionar);
    botoesLista->addWidget(btRemover);
    colunaLista->addLayout(botoesLista);
    auto *direita = new QWidget(this);
    auto *colunaEdicao = new QVBoxLayout(direita);
    colunaEdicao->setContentsMargins(0, 0, 0, 0);
    auto *forma = new QFormLayout;
    forma->addRow(QStringLiteral("&Nome:"), edNome);
    colunaEdicao->addLayout(forma);
    colunaEdicao->addWidget(edSQL, 2);
    colunaEdicao->addWidget(tbParametros, 1);
    auto *linhaTeste = new QHBoxLayout;
    linhaTeste->addWidget(btTestar);
    linhaTeste->addWidget(lbResultado, 1);
    colunaEdicao->addLayout(linhaTeste);
    colunaEdicao->addWidget(tbResultado, 2);
    auto *divisor = new QSplitter(this);
    divisor->addWidget(esquerda);
    divisor->addWidget(direita);
    divisor->setStretchFactor(1, 3);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(divisor, 1);
    principal->addWidget(botoes);
    resize(820, 560);

    for (const TConsultaLayout &consulta : FConsultas)
        lstConsultas->addItem(consulta.Nome);
    connect(lstConsultas, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (FMostrando)
            return;
        // FAtual still names the row being left, so its edits are saved before Mostrar moves on to
        // the new one. FMostrando mutes this while Remover takes a row out.
        Guardar();
        Mostrar(linha);
    });
    // textEdited comes from typing only, so the setText in Mostrar does not touch the list.
    connect(edNome, &QLineEdit::textEdited, this, [this](const QString &nome) {
        if (FAtual >= 0)
            lstConsultas->item(FAtual)->setText(nome);
    });
    connect(edSQL, &QPlainTextEdit::textChanged, this, &TdlgConsultasLayout::AtualizarParametros);
    connect(tbParametros, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Samples are kept by parameter name, not by query, so two queries that both use :CODIGO
        // share the value typed.
        if (item->column() == 1 && tbParametros->item(item->row(), 0))
            FValoresAmostra.insert(tbParametros->item(item->row(), 0)->text(), item->text());
    });
    connect(btAdicionar, &QPushButton::clicked, this, &TdlgConsultasLayout::Adicionar);
    connect(btRemover, &QPushButton::clicked, this, &TdlgConsultasLayout::Remover);
    connect(btTestar, &QPushButton::clicked, this, &TdlgConsultasLayout::Testar);
    connect(botoes, &QDialogButtonBox::accepted, this, &TdlgConsultasLayout::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &TdlgConsultasLayout::reject);
    lstConsultas->setCurrentRow(FConsultas.isEmpty() ? -1 : 0);
    // With no queries the row stays at -1 and no signal comes, so this call is what disables the
    // editors.
    Mostrar(lstConsultas->currentRow());
}

// The editors into the query shown.
void TdlgConsultasLayout::Guardar()
{
    // Does nothing while FAtual is -1; Remover relies on that.
    if (FAtual < 0 || FAtual >= FConsultas.size())
        return;
    FConsultas[FAtual].Nome = edNome->text().trimmed();
    FConsultas[FAtual].SQL = edSQL->toPlainText().trimmed();
}

void TdlgConsultasLayout::Mostrar(int indice)
{
    FMostrando = true;
    // An index outside the list, such as the -1 of an empty one, becomes -1: the editors are
    // emptied and disabled.
    FAtual = indice >= 0 && indice < FConsultas.size() ? indice : -1;
    const bool tem = FAtual >= 0;
    edNome->setText(tem ? FConsultas.at(FAtual).Nome : QString());
    edSQL->setPlainText(tem ? FConsultas.at(FAtual).SQL : QString());
    for (QWidget *w : {static_cast<QWidget *>(edNome), static_cast<QWidget *>(edSQL),
                       static_cast<QWidget *>(tbParametros), static_cast<QWidget *>(btTestar),
                       static_cast<QWidget *>(btRemover)})
        w->setEnabled(tem);
    // The rows on screen belong to the query shown before. Its recorded columns stay in FTestes.
    lbResultado->clear();
    tbResultado->clear();
    tbResultado->setRowCount(0);
    tbResultado->setColumnCount(0);
    FMostrando = false;
    AtualizarParametros();
}

// One row per parameter of the text, keeping the sample values typed.
void TdlgConsultasLayout::AtualizarParametros()
{
    const QStringList nomes = TExecutorSQL::Parametros(edSQL->toPlainText());
    // Without the blocker, filling the table would raise itemChanged as if the clerk had typed the
    // samples.
    const QSignalBlocker bloqueio(tbParametros);
    tbParametros->setRowCount(0);
    for (const QString &nome : nomes) {
        const int linha = tbParametros->rowCount();
        tbParametros->insertRow(linha);
        auto *rotulo = new QTableWidgetItem(nome);
        // Without the editable flag the name cannot be changed; it is the key under which the
        // sample is stored.
        rotulo->setFlags(Qt::ItemIsEnabled);
        tbParametros->setItem(linha, 0, rotulo);
        // A sample outlives its parameter: delete :CODIGO from the text, type it again, and its
        // value is back.
        tbParametros->setItem(linha, 1, new QTableWidgetItem(FValoresAmostra.value(nome)));
    }
}

// Empty samples go as null.
QHash<QString, QVariant> TdlgConsultasLayout::Amostras() const
{
    QHash<QString, QVariant> amostras;
    for (int linha = 0; linha < tbParametros->rowCount(); ++linha) {
        const QString valor = tbParametros->item(linha, 1) ? tbParametros->item(linha, 1)->text() : QString();
        // Samples go as the text typed: 10 is passed as the string "10", and a single space is not
        // null.
        amostras.insert(tbParametros->item(linha, 0)->text(), valor.isEmpty() ? QVariant() : QVariant(valor));
    }
    return amostras;
}

void TdlgConsultasLayout::Adicionar()
{
    // The current name is saved first, so the search below also sees a name just typed.
    Guardar();
    QString nome;
    // The search starts at the count plus one and clears the name on a clash, whatever the case:
    // with two queries it tries qryConsulta3, and if that is taken, qryConsulta4.
    for (int n = int(FConsultas.size()) + 1; nome.isEmpty(); ++n) {
        nome = QStringLiteral("qryConsulta%1").arg(n);
        for (const TConsultaLayout &c : FConsultas) {
            if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0)
                nome.clear();
        }
    }
    FConsultas.append({nome, QString()});
    FTestes.append(TTeste());
    lstConsultas->addItem(nome);
    // Both lists and the widget must have the new entry by now, because selecting the row calls
    // Guardar and Mostrar at once.
    lstConsultas->setCurrentRow(int(FConsultas.size()) - 1);
    edSQL->setFocus();
}

void TdlgConsultasLayout::Remover()
{
    if (FAtual < 0)
        return;
    const int removida = FAtual;
    // The editors still hold the removed query. With FAtual at -1 a Guardar set off by the row
    // change cannot write them over the query that moves into its place.
    FAtual = -1;
    FConsultas.removeAt(removida);
    FTestes.removeAt(removida);
    // Taking the item out can change the current row, and the handler must not react until both
    // sides agree.
    FMostrando = true;
    delete lstConsultas->takeItem(removida);
    FMostrando = false;
    // The query that took the place is selected, or else the new last one: removing index 2 of 3
    // gives min(2, 1) = 1, and removing the only one gives -1.
    lstConsultas->setCurrentRow(qMin(removida, int(FConsultas.size()) - 1));
    // The row may already be the current one, in which case setCurrentRow sends no signal; this
    // call loads the editors either way.
    Mostrar(lstConsultas->currentRow());
}

bool TdlgConsultasLayout::Testar()
{
    Guardar();
    if (FAtual < 0)
        return false;
    const QString sql = FConsultas.at(FAtual).SQL;
    TResultadoSQL resultado;
    if (!ExecutarAcao(
            this, [&] { resultado = ValidacaoLayout::TestarConsulta(sql, Amostras(), FConexao, dlgcons_LinhasTeste); },
            QStringLiteral("Testar Consulta"))) {
        lbResultado->setText(QStringLiteral("A consulta não foi executada."));
        // FTestes is left as it was, so the columns of an earlier successful test remain while the
        // text still matches.
        return false;
    }
    FTestes[FAtual] = {sql, resultado.Colunas};
    tbResultado->clear();
    // The columns are created before their labels, because setHorizontalHeaderLabels fills only
    // columns that exist.
    tbResultado->setColumnCount(int(resultado.Colunas.size()));
    tbResultado->setHorizontalHeaderLabels(resultado.Colunas);
    tbResultado->setRowCount(int(resultado.Linhas.size()));
    for (int linha = 0; linha < resultado.Linhas.size(); ++linha) {
        const QVariantList &valores = resultado.Linhas.at(linha);
        for (int coluna = 0; coluna < valores.size(); ++coluna)
            tbResultado->setItem(linha, coluna, new QTableWidgetItem(dlgcons_Texto(valores.at(coluna))));
    }
    lbResultado->setText(resultado.Truncado
                             ? QStringLiteral("Consulta executada; as primeiras %1 linhas.").arg(resultado.Linhas.size())
                             : QStringLiteral("Consulta executada: %1 linha(s).").arg(resultado.Linhas.size()));
    return true;
}

// With what the editors hold for the query shown.
QList<TConsultaLayout> TdlgConsultasLayout::Consultas() const
{
    // The edits go into a copy, so the caller sees them without the dialog's own list being
    // changed.
    QList<TConsultaLayout> consultas = FConsultas;
    if (FAtual >= 0 && FAtual < consultas.size())
        consultas[FAtual] = {edNome->text().trimmed(), edSQL->toPlainText().trimmed()};
    return consultas;
}

QList<TConsultaTestada> TdlgConsultasLayout::Colunas() const
{
    const QList<TConsultaLayout> consultas = Consultas();
    QList<TConsultaTestada> testadas;
    for (int i = 0; i < consultas.size(); ++i) {
        const TTeste &teste = FTestes.at(i);
        // The trimmed texts are compared, so a line break added at the end keeps the test, and a
        // text changed and then restored counts again. A new name does not matter: the current one
        // is handed back.
        if (!teste.Colunas.isEmpty() && teste.SQL == consultas.at(i).SQL)
            testadas.append({consultas.at(i).Nome, teste.SQL, teste.Colunas});
    }
    return testadas;
}

void TdlgConsultasLayout::accept()
{
    Guardar();
    // This document only carries the queries to the validation, which takes a whole layout.
    TLayoutDocumento consultas;
    consultas.Consultas = Consultas();
    const QString erro = ValidacaoLayout::Consultas(consultas);
    if (!erro.isEmpty()) {
        Dialogos().Mensagem(windowTitle(), erro, IDialogos::TIcone::Aviso);
        // Returning without QDialog::accept leaves the dialog open with the edits in place.
        return;
    }
    QDialog::accept();
}
