#include "AmbienteTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "EditoresGrade.h"
#include "FuncoesMatematicas.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <cmath>

// A schedule of instalments edited inside the grid's cells, as a clerk
// types: due dates, amounts with the Brazilian comma, a masked code and tick
// boxes.

TEST(EditoresGradeNumero, NumeroDigitadoComVirgula)
{
    struct Caso
    {
        const char *texto;
        bool valido;
        double valor;
    };
    const Caso casos[] = {
        {"1234,56", true, 1234.56}, {"1.234,56", true, 1234.56}, {"1.234.567,8", true, 1234567.8},
        {"-12", true, -12},         {" 0,5 ", true, 0.5},        {"1234", true, 1234},
        {"12.5", false, 0},         {"1.2,3", false, 0},         {"1,2,3", false, 0},
        {",5", false, 0},           {"-", false, 0},             {"", false, 0},
        {"1.234.56", false, 0},     {"12a", false, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<double> valor = NumeroBrasileiro(QString::fromUtf8(c.texto));
        ASSERT_EQ(valor.has_value(), c.valido);
        if (c.valido) {
            EXPECT_DOUBLE_EQ(*valor, c.valor);
        }
    }
}

class EditoresGrade : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TemQApplication());
        dados.AdicionarCampo(NovoCampo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela")));
        dados.AdicionarCampo(
            NovoCampo(QStringLiteral("VENCIMENTO"), QMetaType::QDateTime, QStringLiteral("Vencimento")));
        TCampo valor = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
        valor.FormatoExibicao = QStringLiteral("#,##0.00");
        dados.AdicionarCampo(valor);
        TCampo cep = NovoCampo(QStringLiteral("CEP"), QMetaType::QString, QStringLiteral("CEP"));
        cep.MascaraEdicao = QStringLiteral("99.999-999;0; ");
        dados.AdicionarCampo(cep);
        dados.AdicionarCampo(NovoCampo(QStringLiteral("PAGO"), QMetaType::Bool, QStringLiteral("Pago")));
        dados.AdicionarCampo(NovoCampo(QStringLiteral("SELECIONADO"), QMetaType::Int, QStringLiteral("Sel.")));
        TCampo quitado = NovoCampo(QStringLiteral("QUITADO"), QMetaType::Bool, QStringLiteral("Quitado"));
        quitado.SomenteLeitura = true;
        dados.AdicionarCampo(quitado);
        dados.AdicionarCampo(NovoCampo(QStringLiteral("ISENTO"), QMetaType::Bool, QStringLiteral("Isento")));
        dados.CriarDados();
        for (int parcela = 1; parcela <= 4; ++parcela) {
            dados.Adicionar();
            dados.DefinirValor(QStringLiteral("PARCELA"), parcela);
            dados.DefinirValor(QStringLiteral("VENCIMENTO"),
                               QDateTime(QDate(2024, parcela, 10), QTime(8, 30)));
            dados.DefinirValor(QStringLiteral("VALOR"), 1234.5 * parcela);
            dados.DefinirValor(QStringLiteral("CEP"), QStringLiteral("04567000"));
            dados.DefinirValor(QStringLiteral("PAGO"), parcela % 2 == 0);
            dados.DefinirValor(QStringLiteral("SELECIONADO"), 0);
            dados.DefinirValor(QStringLiteral("ISENTO"), false);
            dados.Gravar();
        }
        dados.Primeiro();
        grade.setModel(&dados);
        for (const char *nome : {"PAGO", "SELECIONADO", "QUITADO"})
            grade.DefinirEstiloColuna(QString::fromLatin1(nome), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
        grade.DefinirEstiloColuna(QStringLiteral("ISENTO"), TGradeKolt::TEstiloColuna::Marcacao);
        grade.resize(900, 200);
        grade.show();
    }

    QModelIndex Celula(int linha, const char *campo)
    {
        return grade.model()->index(linha, grade.IndiceColuna(QString::fromLatin1(campo)));
    }

    QVariant Valor(int linha, const char *campo) { return Celula(linha, campo).data(Qt::EditRole); }

    // Opens the cell's editor and types into it; the editor, still open.
    template <class TEditor>
    TEditor *Digitar(const QModelIndex &celula, const QString &texto, bool apagarAntes = true)
    {
        grade.setCurrentIndex(celula);
        grade.edit(celula);
        auto *editor = qobject_cast<TEditor *>(grade.indexWidget(celula));
        if (editor == nullptr) {
            ADD_FAILURE() << "sem editor";
            return nullptr;
        }
        if (apagarAntes) {
            if constexpr (std::is_same_v<TEditor, QLineEdit>)
                editor->clear();
        }
        QTest::keyClicks(editor, texto);
        return editor;
    }

    // Tab: the editor's text taken and the editor closed, unless refused.
    bool Confirmar(QWidget *editor, const QModelIndex &celula)
    {
        QTest::keyClick(editor, Qt::Key_Tab);
        if (grade.indexWidget(celula) == nullptr)
            return true;
        QTest::keyClick(grade.indexWidget(celula), Qt::Key_Escape);
        EXPECT_EQ(grade.indexWidget(celula), nullptr);
        return false;
    }

    TDialogosTeste dialogos;
    TConjuntoDados dados{QStringLiteral("cdsParcelas")};
    TGradeKolt grade;
};

// Due dates are typed as every date of the program; the time of day stays.
TEST_F(EditoresGrade, VencimentoDigitadoComoAsDatasDoPrograma)
{
    struct Caso
    {
        const char *nome;
        QString digitado;
        bool apagar;          // Delete first: the date emptied
        QVariant esperado;    // invalid: refused, the value stays
    };
    const QDateTime antes(QDate(2024, 1, 10), QTime(8, 30));
    const Caso casos[] = {
        {"só dígitos", QStringLiteral("15032024"), false, QDateTime(QDate(2024, 3, 15), QTime(8, 30))},
        {"ano com dois dígitos", QStringLiteral("150324"), false, QDateTime(QDate(2024, 3, 15), QTime(8, 30))},
        {"com barras curtas", QStringLiteral("5/4/24"), false, QDateTime(QDate(2024, 4, 5), QTime(8, 30))},
        {"data que não existe", QStringLiteral("31022024"), false, QVariant()},
        {"apagada", QString(), true, QVariant(QMetaType(QMetaType::QDateTime))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        dados.IrPara(0);
        dados.Editar();
        dados.DefinirValor(QStringLiteral("VENCIMENTO"), antes);
        dados.Gravar();
        dialogos.mensagens.clear();
        const QModelIndex celula = Celula(0, "VENCIMENTO");
        auto *editor = Digitar<QDateEdit>(celula, c.digitado);
        ASSERT_NE(editor, nullptr);
        if (c.apagar)
            QTest::keyClick(editor, Qt::Key_Delete);
        const bool aceito = Confirmar(editor, celula);
        EXPECT_EQ(aceito, c.esperado.isValid());
        if (!c.esperado.isValid()) {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Data inválida"));
            EXPECT_EQ(Valor(0, "VENCIMENTO"), antes);
        } else {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
            EXPECT_EQ(Valor(0, "VENCIMENTO").isNull(), c.esperado.isNull());
            if (!c.esperado.isNull()) {
                EXPECT_EQ(Valor(0, "VENCIMENTO").toDateTime(), c.esperado.toDateTime());
            }
        }
    }
    EXPECT_EQ(grade.TextoExibido(Celula(1, "VENCIMENTO")), QStringLiteral("10/02/2024 08:30:00"));
}

// Amounts take the Brazilian comma, in the field's two decimals.
TEST_F(EditoresGrade, ValorComVirgulaBrasileira)
{
    const QModelIndex celula = Celula(1, "VALOR");
    grade.edit(celula);
    auto *aberto = qobject_cast<QLineEdit *>(grade.indexWidget(celula));
    ASSERT_NE(aberto, nullptr);
    EXPECT_EQ(aberto->text(), QStringLiteral("2469,00")) << "o valor da célula, sem pontos de milhar";
    QTest::keyClick(aberto, Qt::Key_Escape);

    struct Caso
    {
        const char *nome;
        QString digitado;
        bool comPontoDoTeclado;   // the keypad's dot, then "75"
        QVariant esperado;        // invalid: refused
    };
    const Caso casos[] = {
        {"vírgula", QStringLiteral("1234,56"), false, 1234.56},
        {"pontos de milhar", QStringLiteral("1.234,5"), false, 1234.5},
        {"negativo", QStringLiteral("-12"), false, -12.0},
        {"terceira casa não entra", QStringLiteral("10,005"), false, 10.0},
        {"ponto do teclado numérico", QStringLiteral("99"), true, 99.75},
        {"letras não entram", QStringLiteral("7x0"), false, 70.0},
        {"pontos fora do lugar", QStringLiteral("1.2,3"), false, QVariant()},
        {"vazio", QString(), false, QVariant(QMetaType(QMetaType::Double))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.mensagens.clear();
        const double antes = Valor(1, "VALOR").toDouble();
        auto *editor = Digitar<QLineEdit>(celula, c.digitado);
        ASSERT_NE(editor, nullptr);
        if (c.comPontoDoTeclado) {
            QTest::keyClick(editor, Qt::Key_Period, Qt::KeypadModifier);
            QTest::keyClicks(editor, QStringLiteral("75"));
        }
        const bool aceito = Confirmar(editor, celula);
        EXPECT_EQ(aceito, c.esperado.isValid());
        if (!c.esperado.isValid()) {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Valor inválido"));
            EXPECT_EQ(Valor(1, "VALOR").toDouble(), antes);
        } else if (c.esperado.isNull()) {
            EXPECT_TRUE(Valor(1, "VALOR").isNull());
        } else {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
            EXPECT_EQ(Valor(1, "VALOR").toDouble(), c.esperado.toDouble());
        }
    }
    dados.IrPara(1);
    dados.Editar();
    dados.DefinirValor(QStringLiteral("VALOR"), 1234.56);
    dados.Gravar();
    EXPECT_EQ(grade.TextoExibido(Celula(1, "VALOR")), QStringLiteral("1.234,56"));
}

// A masked code shows its literals while typed and is kept without them,
// as its mask says.
TEST_F(EditoresGrade, CodigoComMascara)
{
    const QModelIndex celula = Celula(2, "CEP");
    grade.edit(celula);
    auto *editor = qobject_cast<QLineEdit *>(grade.indexWidget(celula));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->displayText(), QStringLiteral("04.567-000"));
    editor->setCursorPosition(0);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("01310a100"));
    EXPECT_EQ(editor->displayText(), QStringLiteral("01.310-100"));
    EXPECT_TRUE(Confirmar(editor, celula));
    EXPECT_EQ(Valor(2, "CEP").toString(), QStringLiteral("01310100"));
}

// Tick boxes turn over with a click or Space, a numeric one between 1 and
// 0; a read-only field, a read-only tick column and a grid that edits
// nothing stay as they are.
TEST_F(EditoresGrade, MarcacaoViraComCliqueOuEspaco)
{
    const auto clicar = [&](int linha, const char *campo) {
        QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, grade.visualRect(Celula(linha, campo)).center());
    };
    clicar(0, "PAGO");
    EXPECT_EQ(Valor(0, "PAGO"), QVariant(true));
    clicar(0, "PAGO");
    EXPECT_EQ(Valor(0, "PAGO"), QVariant(false));
    clicar(2, "SELECIONADO");
    EXPECT_EQ(Valor(2, "SELECIONADO"), QVariant(1));
    grade.setCurrentIndex(Celula(2, "SELECIONADO"));
    QTest::keyClick(&grade, Qt::Key_Space);
    EXPECT_EQ(Valor(2, "SELECIONADO"), QVariant(0));
    EXPECT_EQ(grade.indexWidget(Celula(2, "SELECIONADO")), nullptr) << "nenhum editor aberto";

    clicar(1, "QUITADO");
    clicar(1, "ISENTO");
    EXPECT_FALSE(Valor(1, "QUITADO").toBool());
    EXPECT_EQ(Valor(1, "ISENTO"), QVariant(false));
    grade.setEditTriggers(QAbstractItemView::NoEditTriggers);
    clicar(3, "PAGO");
    EXPECT_EQ(Valor(3, "PAGO"), QVariant(true));
}

// What the clerk sees: a row with its editors open, under the build folder.
TEST_F(EditoresGrade, Retrato)
{
    for (const char *campo : {"VENCIMENTO", "VALOR", "CEP"})
        grade.openPersistentEditor(Celula(1, campo));
    grade.setCurrentIndex(Celula(1, "VALOR"));
    const QPixmap retrato = grade.grab();
    EXPECT_FALSE(retrato.isNull());
    retrato.save(QDir(PastaImagensTeste()).filePath(QStringLiteral("EditoresGrade.png")));
    EXPECT_NE(qobject_cast<QDateEdit *>(grade.indexWidget(Celula(1, "VENCIMENTO"))), nullptr);
}
