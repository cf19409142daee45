#pragma once

#include "BancoTeste.h"
#include "Info.h"

#include <QString>

// A client municipality (Santa Rita, PB) with two districts and its street
// sections, and addresses of two other municipalities: João Pessoa (PB),
// which the person register knows, and Recife (PE), which it does not.
//   sections: 10 and 11 (street 5, "DAS FLORES", Centro), 12 ("AVENIDA
//   BRASIL", Tibiri), 15 ("O'NEIL 100%_\", Tibiri) are offered; 13 has no
//   street-register link and 14 is inactive.
//   outside: 100000001 (João Pessoa, "RUA DAS ACACIAS", Bessa),
//   100000002 (Recife, "RUA DA AURORA", Boa Vista), 100000003 inactive.
class TTesteEnderecos : public TesteBanco
{
protected:
    static constexpr int SantaRita = 2513703;
    static constexpr int JoaoPessoa = 2507507;

    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfoAntes = Info;
        Info.Cliente.Codigo_IBGE = SantaRita;
        Info.Cliente.Municipio = QStringLiteral("Santa Rita");
        Info.Cliente.Estado = QStringLiteral("PB");
        for (const char *sql : {
                 "delete from ROJ_MUNICIPIO",
                 "delete from ROJ_ESTADO",
                 "delete from UVE_MUNICIPIOS",
                 "delete from UVE_TABELAS_DESCRITIVAS",
                 "delete from UVE_CLIENTES",
                 "insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO, CODIGO_MUNICIPIO_IBGE) values ('Prefeitura', 1, 2513703)",
                 "insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, ID_MUNICIPIO, ATIVO)"
                 " values (1, 'Santa Rita', 'PB', 2513703, 'S')",
                 "insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, ID_MUNICIPIO, ATIVO)"
                 " values (2, 'João Pessoa', 'PB', 2507507, 'S')",
                 "insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, ID_MUNICIPIO, ATIVO)"
                 " values (3, 'Recife', 'PE', 2611606, 'S')",
                 "insert into ROJ_ESTADO (ID_ESTADO, UF) values (25, 'PB')",
                 "insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO) values (2507507, 'João Pessoa', 25)",
                 "insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO) values (2513703, 'Santa Rita', 25)",
                 "insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (26, '1', 'RUA')",
                 "insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (26, '2', 'AVENIDA')",
                 "insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (27, '5', 'DOUTOR')",
                 "insert into DRYX_BAIRROS (B000, B001, B003) values (1, 'CENTRO', 'S')",
                 "insert into DRYX_BAIRROS (B000, B001, B003) values (2, 'TIBIRI', 'S')",
                 "insert into DRYX_LOGRA (REFERENCIAL, L000, L001, L003, L004, L005, L006, L009, ID_LOGRADOURO)"
                 " values (10, 5, 1, '1', 'DAS FLORES', 1, 3, 'S', 1)",
                 "insert into DRYX_LOGRA (REFERENCIAL, L000, L001, L003, L004, L005, L006, L009, ID_LOGRADOURO)"
                 " values (11, 5, 2, '1', 'DAS FLORES', 1, 3, 'S', 1)",
                 "insert into DRYX_LOGRA (REFERENCIAL, L000, L001, L002, L003, L004, L005, L009, ID_LOGRADOURO)"
                 " values (12, 7, 1, '5', '2', 'AVENIDA BRASIL', 2, 'S', 2)",
                 "insert into DRYX_LOGRA (REFERENCIAL, L000, L001, L004, L005, L009)"
                 " values (13, 8, 1, 'SEM VINCULO', 1, 'S')",
                 "insert into DRYX_LOGRA (REFERENCIAL, L000, L001, L004, L005, L009, ID_LOGRADOURO)"
                 " values (14, 9, 1, 'INATIVA', 2, 'N', 3)",
                 "insert into DRYX_LOGRA (REFERENCIAL, L000, L001, L004, L005, L009, ID_LOGRADOURO)"
                 " values (15, 10, 1, 'O''NEIL 100%_\\', 2, 'S', 4)",
                 "insert into DRYX_ENDERECOS (E000, E001, E003, E006, E007, E010)"
                 " values (100000001, '1', 'RUA DAS ACACIAS', 'BESSA', '2', 'S')",
                 "insert into DRYX_ENDERECOS (E000, E001, E003, E006, E007, E010)"
                 " values (100000002, '1', 'RUA DA AURORA', 'BOA VISTA', '3', 'S')",
                 "insert into DRYX_ENDERECOS (E000, E001, E003, E006, E007, E010)"
                 " values (100000003, '1', 'RUA VELHA', 'BESSA', '2', 'N')",
             })
            Banco().Executar(QString::fromUtf8(sql));
    }

    // DRYX_LOGRA.L002 as an older Firebird database may have it: plain
    // WIN1252. The one procedure reading it is emptied first (same
    // signature, so that what calls it stays valid), as Firebird cannot
    // change a column's collation in place.
    void TornarL002Simples()
    {
        Banco().Executar(QStringLiteral(
            "create or alter procedure PROC_DRYX_ENDERECOS (COD_LOGRA integer)\n"
            "returns (CODIGO integer, PREFIXO char(8), TITULO char(8), NOME char(60), BAIRRO char(30),\n"
            "         DES_PREFIXO char(60), DES_TITULO char(60), CIDADE char(60), ESTADO char(2),\n"
            "         COD_TP_LOGRA integer, CODIGO_MUNICIPIO char(7), ID_MUNICIPIO integer, CODIGO_TJRJ integer)\n"
            "as\n"
            "begin\n"
            "  exit;\n"
            "end"));
        Banco().Executar(QStringLiteral("alter table DRYX_LOGRA drop L002"));
        Banco().Executar(QStringLiteral("alter table DRYX_LOGRA add L002 varchar(10) character set WIN1252"));
    }

    void TearDown() override
    {
        Info = FInfoAntes;
        TesteBanco::TearDown();
    }

private:
    TInfo FInfoAntes;
};
