#pragma once

#include "BancoTeste.h"

#include <QString>

// The technical register's older person table as a customer database has
// it: DRYX_PESSOAS with the columns the older register relies on, its change
// memory DRYX_Pessoas_M, its dictionary rows (the table's catalogue row and one section of edit
// fields)
// and the person kinds of UVE_TABELAS_INTERNAS. A new database never has the
// table: with it the program opens the older register (Info.UsaRojPessoa
// false).
inline void CriarPessoasDryx(TBancoTeste &banco)
{
    banco.Executar(QStringLiteral(
        "create table DRYX_PESSOAS (P000 integer not null primary key, P001 varchar(60), P002 char(3), "
        "P003 varchar(14), P004 varchar(20), P005 varchar(18), P006 integer, P016 integer, P027 char(1), "
        "P028 timestamp, P030 char(1), NOME_PESQUISA varchar(60), DATA_ALTER timestamp, SENHA varchar(40))"));
    banco.Executar(QStringLiteral(
        "create table DRYX_PESSOAS_M (CAMPO_CHAVE integer, CAMPO varchar(31), DATA timestamp, USUARIO integer, "
        "CONTEUDO_MODIFICADO varchar(255), VALOR_ATUAL varchar(255))"));
    banco.Executar(QStringLiteral("insert into UVE_DICIONARIO_TABELAS (TABELA, DESCRICAO, CAMPO_CHAVE, MODULO) "
                                  "values ('DRYX_Pessoas', 'Pessoas', 'P000', 'DRYX')"));
    banco.Executar(QStringLiteral("insert into UVE_SECOES_CADASTROS (TABELA, SECAO, NOME) "
                                  "values ('DRYX_Pessoas', 1, 'Dados da Pessoa')"));
    struct Campo
    {
        const char *nome;
        const char *rotulo;
        const char *tipo;
        const char *obrigatorio;
        int topo, esquerda, largura, tamanho;
    };
    const Campo campos[] = {
        {"P000", "Código", "N", "_", 20, 10, 80, 9},
        {"P001", "Nome", "C", "I", 60, 10, 360, 60},
        {"P002", "Tipo de Pessoa", "C", "N", 60, 390, 60, 3},
        {"P003", "CPF", "C", "N", 100, 10, 130, 14},
        {"P004", "RG", "C", "N", 100, 160, 130, 20},
        {"P005", "CNPJ", "C", "N", 100, 310, 150, 18},
        {"P006", "Endereço", "E", "N", 140, 10, 120, 9},
        {"P016", "Endereço de Entrega", "E", "N", 140, 160, 120, 9},
        {"P027", "Ativo", "C", "N", 180, 10, 40, 1},
        {"P028", "Data do Cadastro", "D", "N", 180, 70, 110, 0},
        {"P030", "Fornecedor", "C", "N", 180, 200, 40, 1},
    };
    int ordem = 0;
    for (const Campo &c : campos) {
        ++ordem;
        banco.Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                      "TIPO_DADO, OBRIGATORIO, SECAO, APRESENTACAO, ORDEM_GRID, TOPO, ESQUERDA, "
                                      "LARGURA, ALTURA, TAMANHO) values ('DRYX_Pessoas', '%1', '%2', '%3', 0, '%4', 1, "
                                      "%5, %5, %6, %7, %8, 0, %9)")
                           .arg(QString::fromUtf8(c.nome), QString::fromUtf8(c.rotulo), QString::fromUtf8(c.tipo),
                                QString::fromUtf8(c.obrigatorio))
                           .arg(ordem)
                           .arg(c.topo)
                           .arg(c.esquerda)
                           .arg(c.largura)
                           .arg(c.tamanho));
    }
    banco.Executar(QStringLiteral("insert into UVE_TABELAS_INTERNAS (TIPO, CHAVE, DESCRICAO) "
                                  "values ('PERSONAL', '001', 'FÍSICA')"));
    banco.Executar(QStringLiteral("insert into UVE_TABELAS_INTERNAS (TIPO, CHAVE, DESCRICAO) "
                                  "values ('PERSONAL', '002', 'JURÍDICA')"));
}

// One person of DRYX_PESSOAS; empty texts are stored as nulls.
inline void InserirPessoaDryx(TBancoTeste &banco, int codigo, const QString &nome, const QString &tipo,
                              const QString &cpf, const QString &rg, const QString &cnpj, const QString &ativo)
{
    const auto texto = [](const QString &valor) {
        return valor.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + QString(valor).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
    };
    banco.Executar(QStringLiteral("insert into DRYX_PESSOAS (P000, P001, P002, P003, P004, P005, P027) "
                                  "values (%1, %2, %3, %4, %5, %6, %7)")
                       .arg(codigo)
                       .arg(texto(nome), texto(tipo), texto(cpf), texto(rg), texto(cnpj), texto(ativo)));
}

// A parameter row of a module for every competence.
// Sets a parameter whether or not the module's declarations wrote its row.
inline void DefinirParametroDryx(TBancoTeste &banco, const QString &modulo, const QString &codigo, const QString &valor)
{
    banco.Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = '%1' and PARAMETRO = '%2'").arg(modulo, codigo));
    banco.Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, VALOR) "
                                  "values ('%1', '%2', '', 'C', 20, '%3')")
                       .arg(modulo, codigo, valor));
}
