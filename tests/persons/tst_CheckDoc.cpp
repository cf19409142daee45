#include "CheckDoc.h"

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
        {"11111111111", true, false},   // one repeated digit passes when its digits hold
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
