#pragma once

#include "DocumentoRico.h"

#include <QDialog>
#include <QString>
#include <QTextBlockFormat>
#include <QTextListFormat>
#include <QTextTableFormat>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTextEdit;

// The small dialogs of the page editor's commands. Each edits what it is
// given and answers true when the clerk confirmed with "OK".

// "Símbolo": a grid of the symbols a petition uses; a double click or
// "Inserir" chooses one. Empty when cancelled.
class TDialogoSimbolo : public QDialog
{
    Q_OBJECT
public:
    explicit TDialogoSimbolo(QWidget *pai = nullptr);
    static QString Escolher(QWidget *pai);
    QString Escolhido() const;
    QTableWidget *grdSimbolos = nullptr;
};

// "Tabela": the numbers of rows and columns.
class TDialogoTabela : public QDialog
{
    Q_OBJECT
public:
    TDialogoTabela(int linhas, int colunas, QWidget *pai = nullptr);
    static bool Perguntar(QWidget *pai, int &linhas, int &colunas);
    QSpinBox *edtLinhas = nullptr;
    QSpinBox *edtColunas = nullptr;
};

// "Parágrafo": alignment, indents and spacing in centimetres and points,
// line spacing in percent.
class TDialogoParagrafo : public QDialog
{
    Q_OBJECT
public:
    TDialogoParagrafo(const QTextBlockFormat &formato, QWidget *pai = nullptr);
    static bool Editar(QWidget *pai, QTextBlockFormat &formato);
    void Aplicar(QTextBlockFormat &formato) const;
    QComboBox *cbxAlinhamento = nullptr;
    QDoubleSpinBox *edtRecuoEsquerdo = nullptr;
    QDoubleSpinBox *edtRecuoDireito = nullptr;
    QDoubleSpinBox *edtPrimeiraLinha = nullptr;
    QDoubleSpinBox *edtAntes = nullptr;
    QDoubleSpinBox *edtDepois = nullptr;
    QSpinBox *edtEntrelinhas = nullptr;
};

// "Bordas": a table's border width and style.
class TDialogoBordas : public QDialog
{
    Q_OBJECT
public:
    TDialogoBordas(const QTextTableFormat &formato, QWidget *pai = nullptr);
    static bool Editar(QWidget *pai, QTextTableFormat &formato);
    QDoubleSpinBox *edtLargura = nullptr;
    QComboBox *cbxEstilo = nullptr;
};

// "Tabulação": the paragraph's tab stops, in centimetres separated by ";".
class TDialogoTabulacao : public QDialog
{
    Q_OBJECT
public:
    TDialogoTabulacao(const QTextBlockFormat &formato, QWidget *pai = nullptr);
    static bool Editar(QWidget *pai, QTextBlockFormat &formato);
    // The stops typed; false with a message when one is not a number.
    bool Ler(QList<QTextOption::Tab> &paradas) const;
    QLineEdit *edtParadas = nullptr;
};

// "Marcadores": none, bullets or numbering of the paragraphs.
class TDialogoMarcadores : public QDialog
{
    Q_OBJECT
public:
    TDialogoMarcadores(QTextListFormat::Style estilo, QWidget *pai = nullptr);
    static bool Escolher(QWidget *pai, QTextListFormat::Style &estilo);
    QTextListFormat::Style Estilo() const;
    QComboBox *cbxEstilo = nullptr;
};

// "Layout de página": paper, orientation, margins and the distances of
// header and footer, in centimetres.
class TDialogoLayoutPagina : public QDialog
{
    Q_OBJECT
public:
    TDialogoLayoutPagina(const TPaginaRica &pagina, QWidget *pai = nullptr);
    static bool Editar(QWidget *pai, TPaginaRica &pagina);
    TPaginaRica Pagina() const;
    QComboBox *cbxPapel = nullptr;
    QComboBox *cbxOrientacao = nullptr;
    QDoubleSpinBox *edtEsquerda = nullptr;
    QDoubleSpinBox *edtDireita = nullptr;
    QDoubleSpinBox *edtSuperior = nullptr;
    QDoubleSpinBox *edtInferior = nullptr;
    QDoubleSpinBox *edtCabecalho = nullptr;
    QDoubleSpinBox *edtRodape = nullptr;
};

// "Cabeçalho e Rodapé": header and footer of the document edited in
// place, with the page fields; stays on top of its editor.
class TGerenciadorCabecalhoRodape : public QDialog
{
    Q_OBJECT
public:
    TGerenciadorCabecalhoRodape(TDocumentoRico &documento, QWidget *pai = nullptr);
    QTextEdit *edtCabecalho = nullptr;
    QTextEdit *edtRodape = nullptr;

signals:
    void Mudou();

private:
    void InserirCampo(TCampoPagina campo);
    QTextEdit *FUltimo = nullptr;
};
