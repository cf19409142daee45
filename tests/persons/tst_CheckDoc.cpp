#include "CheckDoc.h"
#include "FuncoesTexto.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(CheckDoc, FormasAceitasEDigitos)
{
    struct Caso {
        const char *texto;
        bool cpf;
        bool cnpj;
    };
    const Caso casos[] = {
        {"111.444.777-35", true, false},
        {"111.444.777-36", false, false},
        {"111 444 777 35", false, false},
        {"111.444.777/35", false, false},
        {"11144477735", true, false},
        {" 11144477735", false, false},
        {"11144477735 ", false, false},
        {"1114447773a", false, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"11.222.333/0001-82", false, false},
        {"11.222.333.0001-81", false, false},
        // Letters in a CNPJ's base; never in its check digits nor in a CPF.
        {"12.ABC.345/01DE-35", false, true},
        {"12ABC34501DE35", false, true},
        {"12.ABC.345/01DE-36", false, false},
        // Small letters stand for their capitals.
        {"12.abc.345/01de-35", false, true},
        {"12.ABC.345/01DE-3F", false, false},
        {"1A.444.777-35", false, false},
        {"", false, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        TCheckDoc cpf;
        cpf.SetMode(TCheckDoc::moCPF);
        cpf.SetInput(QString::fromUtf8(caso.texto));
        EXPECT_EQ(cpf.Result(), caso.cpf);
        TCheckDoc cnpj;
        cnpj.SetMode(TCheckDoc::moCGC);
        cnpj.SetInput(QString::fromUtf8(caso.texto));
        EXPECT_EQ(cnpj.Result(), caso.cnpj);
    }
}

// Digits all alike are refused in both shapes, though some of them (every
// CPF of one digit, the CNPJ of zeros) hold their check digits.
TEST(CheckDoc, DigitosTodosIguaisNuncaValem)
{
    for (char c = '0'; c <= '9'; ++c) {
        const QString d(1, QChar::fromLatin1(c));
        const QString cpf = d.repeated(11);
        const QString cnpj = d.repeated(14);
        const QStringList textos = {
            cpf,
            cpf.left(3) + u'.' + cpf.mid(3, 3) + u'.' + cpf.mid(6, 3) + u'-' + cpf.right(2),
            cnpj,
            cnpj.left(2) + u'.' + cnpj.mid(2, 3) + u'.' + cnpj.mid(5, 3) + u'/' + cnpj.mid(8, 4) + u'-' + cnpj.right(2),
        };
        for (const QString &texto : textos) {
            SCOPED_TRACE(texto.toStdString());
            EXPECT_FALSE(TCheckDoc::CPFValido(texto));
            EXPECT_FALSE(TCheckDoc::CNPJValido(texto));
        }
    }
    // A valid number beside them still passes, masked and bare.
    EXPECT_TRUE(TCheckDoc::CPFValido(QStringLiteral("529.982.247-25")));
    EXPECT_TRUE(TCheckDoc::CPFValido(QStringLiteral("52998224725")));
    EXPECT_TRUE(TCheckDoc::CNPJValido(QStringLiteral("11.444.777/0001-61")));
    EXPECT_TRUE(TCheckDoc::CNPJValido(QStringLiteral("11444777000161")));
    TCheckDoc doc;
    doc.SetInput(QStringLiteral("111.111.111-11"));
    EXPECT_FALSE(doc.Result());
}

namespace {

// The check digits of a CNPJ base of twelve characters, computed the other
// way round: weights 2 to 9 from the right, starting again after 9, each
// character worth its code less 48.
QString checkdoct_Digitos(const QString &base)
{
    QString numero = base;
    for (int vez = 0; vez < 2; ++vez) {
        int soma = 0;
        for (int i = 0; i < numero.size(); ++i)
            soma += (numero.at(numero.size() - 1 - i).toLatin1() - 48) * (2 + i % 8);
        const int digito = soma % 11 < 2 ? 0 : 11 - soma % 11;
        numero += QChar(u'0' + digito);
    }
    return numero.right(2);
}

} // namespace

// Bases with letters anywhere in their twelve characters pass with the
// check digits the rule gives them, masked and bare, and fail with any
// other; an all-digit base is checked as it always was.
TEST(CheckDoc, CNPJComLetras)
{
    EXPECT_EQ(checkdoct_Digitos(QStringLiteral("12ABC34501DE")), QStringLiteral("35"));
    EXPECT_EQ(checkdoct_Digitos(QStringLiteral("112223330001")), QStringLiteral("81"));
    for (const char *base : {"12ABC34501DE", "ZZZZZZZZ0001", "A00000000000", "00000000000A", "K1W2Y3X4Q5R6",
                             "112223330001", "AAAAAAAAAAAA"}) {
        const QString b = QString::fromLatin1(base);
        const QString digitos = checkdoct_Digitos(b);
        const QString bare = b + digitos;
        const QString mascarado =
            b.left(2) + u'.' + b.mid(2, 3) + u'.' + b.mid(5, 3) + u'/' + b.mid(8, 4) + u'-' + digitos;
        SCOPED_TRACE(mascarado.toStdString());
        EXPECT_TRUE(TCheckDoc::CNPJValido(bare));
        EXPECT_TRUE(TCheckDoc::CNPJValido(mascarado));
        const QString outro = QString::number((digitos.toInt() + 1) % 100).rightJustified(2, u'0');
        EXPECT_FALSE(TCheckDoc::CNPJValido(b + outro));
    }
    EXPECT_EQ(CaracteresCNPJ(QStringLiteral("12.abc.345/01DE-35")), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(CaracteresCNPJ(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
}

TEST(CheckDoc, ModoNovoReavaliaEResultadoNaoSeAtribui)
{
    TCheckDoc doc;
    doc.SetInput(QStringLiteral("11144477735"));
    EXPECT_TRUE(doc.Result());
    doc.SetMode(TCheckDoc::moCGC);
    EXPECT_FALSE(doc.Result());
    doc.SetInput(QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(doc.Result());
    doc.SetResult(false);
    EXPECT_TRUE(doc.Result());
    doc.SetMode(TCheckDoc::moCPF);
    EXPECT_FALSE(doc.Result());
}
