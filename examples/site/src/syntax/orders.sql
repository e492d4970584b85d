-- Monthly totals per customer; keywords in any case.
CREATE TABLE orders (
    id       integer PRIMARY KEY,
    customer varchar(80) NOT NULL,
    placed   date,
    total    numeric(10, 2) /* in euros */
);

select customer, COUNT(*) AS "order count", Sum(total)
  FROM orders
 WHERE placed >= DATE '2026-01-01' AND customer <> 'O''Brien -- not a comment'
 GROUP BY customer
 ORDER BY 3 DESC;
