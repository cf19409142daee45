#include "CheckDoc.h"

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
